/*
 * Checks when a path counts as lying inside a folder, which files the sandbox rules then let
 * through, and how bookmark tokens and access counts behave. Tests that need real files make them
 * in a temporary folder that goes away with the test, while the rest use invented paths because no
 * item has to exist for them. Access counts are kept per item outside the test, so the test that
 * raises them also brings them back to zero.
 */
#include "platform/bookmark.h"
#include "playlist/sandbox_access.h"
#include "tests/playlist/playlist_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A plain prefix comparison would fail here: "/MoviesOld" starts with "/Movies" yet lies outside
// it. Dots are resolved on both sides before comparing, so "/Movies/../Other" becomes "/Other".
// The folder "/" already ends in a slash, and adding another would match nothing.
TEST(PathInsideFolder, ComparesWholeComponentsOfCleanAbsolutePaths) {
    const struct {
        const char* path;
        const char* folder;
        bool inside;
    } cases[] = {
        {"/Movies/Show/E01.mkv", "/Movies", true},
        {"/MoviesOld/E01.mkv", "/Movies", false},
        {"/Movies", "/Movies", true},
        {"/Movies/E01.mkv", "/Movies/", true},
        {"/Movies/../Other/E01.mkv", "/Movies", false},
        {"/Movies/./Show//E01.mkv", "/Movies", true},
        {"/Other/E01.mkv", "/Movies/../Other", true},
        {"/E01.mkv", "/", true},
        {"", "/Movies", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPathInsideFolder(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside)
            << c.path << " in " << c.folder;
}

TEST(PathInsideFolder, RelativePathsAreTakenFromTheWorkingFolder) {
    // The file need not exist, since only the joined path is compared.
    EXPECT_TRUE(isPathInsideFolder(QStringLiteral("a/b.mkv"), QDir::currentPath()));
}

TEST(SandboxTests, AnyFolderTheUserMayListIsAllowedWithoutAWhereFolder) {
    QTemporaryDir dir;
    const QUrl file = playlist_test::makeFile(dir.path(), QStringLiteral("E01.mkv"));
    const WhereFolder none;
    EXPECT_TRUE(isAllowedFolderURLInSandbox(none, file));
    EXPECT_TRUE(isAllowedFolderURLInSandbox(none, QUrl::fromLocalFile(dir.path())));
    // A file not there yet still lies in a folder that may be listed.
    EXPECT_TRUE(isAllowedFolderURLInSandbox(none, QUrl::fromLocalFile(dir.filePath("E02.mkv"))));
    // The temporary folder exists but "gone" does not, and the direct parent is what has to be
    // listable.
    EXPECT_FALSE(isAllowedFolderURLInSandbox(none, QUrl::fromLocalFile(dir.filePath("gone/E01.mkv"))));
    EXPECT_FALSE(isAllowedFolderURLInSandbox(none, QUrl(QStringLiteral("https://example.invalid/E01.mkv"))));
    EXPECT_FALSE(isAllowedFolderURLInSandbox(none, std::nullopt));
    EXPECT_FALSE(isAllowedFolderURLInSandbox(none, QUrl()));
}

TEST(SandboxTests, WhereFolderAndOpenedItems) {
    WhereFolder where;
    const QUrl inside = QUrl::fromLocalFile("/Movies/Show/E01.mkv");
    // Until whereURL is set, nothing counts as inside, so the same URL gives false here and true
    // once the folder is chosen.
    EXPECT_FALSE(isInsideWhereFolder(where, inside));
    where.whereURL = QUrl::fromLocalFile("/Movies");
    EXPECT_TRUE(isInsideWhereFolder(where, inside));
    EXPECT_FALSE(isInsideWhereFolder(where, QUrl::fromLocalFile("/MoviesOld/E01.mkv")));
    EXPECT_FALSE(isInsideWhereFolder(where, std::nullopt));

    // An opened folder grants whatever lies below it, by whole components again. The two file
    // lists grant only the exact files in them, and each serves its own question: the opened video
    // is no permission to read it as a caption file, nor the other way round.
    GroupList groups;
    groups.openedFolderURLs = {QUrl::fromLocalFile("/Shows")};
    groups.openedSubtitleFileURLs = {QUrl::fromLocalFile("/x/a.srt")};
    groups.openedVideoFileURLs = {QUrl::fromLocalFile("/y/a.mkv")};
    EXPECT_TRUE(isCanGetAccessToSubtitleFileURL(groups, QUrl::fromLocalFile("/Shows/S1/a.srt")));
    EXPECT_FALSE(isCanGetAccessToSubtitleFileURL(groups, QUrl::fromLocalFile("/ShowsOld/a.srt")));
    EXPECT_TRUE(isCanGetAccessToSubtitleFileURL(groups, QUrl::fromLocalFile("/x/a.srt")));
    EXPECT_FALSE(isCanGetAccessToSubtitleFileURL(groups, QUrl::fromLocalFile("/y/a.mkv")));
    EXPECT_TRUE(isCanGetAccessToVideoFileURL(groups, QUrl::fromLocalFile("/y/a.mkv")));
    EXPECT_FALSE(isCanGetAccessToVideoFileURL(groups, QUrl::fromLocalFile("/x/a.srt")));
}

TEST(Bookmark, ResolvesOnlyTheSameItemAtTheSamePath) {
    QTemporaryDir dir;
    const QUrl file = playlist_test::makeFile(dir.path(), QStringLiteral("E01.mkv"));
    const QByteArray token = bookmarkDataFromURL(file);
    // The token has to be valid first, or the refusals further down would pass for the wrong
    // reason.
    ASSERT_FALSE(token.isEmpty());
    ASSERT_TRUE(resolvedURLFromBookmarkData(token).has_value());
    EXPECT_EQ(resolvedURLFromBookmarkData(token)->path(), file.path());

    // A different file that took the name is not the bookmarked one.
    ASSERT_TRUE(QFile::rename(file.path(), dir.filePath("old.mkv")));
    // Renaming the first file instead of deleting it keeps it alive, so the file system cannot
    // give its identity to the new one. The path resolves to an existing file again, and only the
    // token can tell them apart.
    playlist_test::makeFile(dir.path(), QStringLiteral("E01.mkv"));
    EXPECT_FALSE(resolvedURLFromBookmarkData(token).has_value());
    ASSERT_TRUE(QFile::remove(file.path()));
    EXPECT_FALSE(resolvedURLFromBookmarkData(token).has_value());
}

TEST(Bookmark, EmptyAndBrokenTokens) {
    EXPECT_TRUE(bookmarkDataFromURL(QUrl()).isEmpty());
    EXPECT_TRUE(bookmarkDataFromURL(QUrl::fromLocalFile("/no/such/file.mkv")).isEmpty());
    EXPECT_TRUE(bookmarkDataFromURL(QUrl("https://example.invalid/a.mkv")).isEmpty());
    EXPECT_FALSE(resolvedURLFromBookmarkData(QByteArray()).has_value());
    // The length is passed explicitly because the zero byte would otherwise end the data after one
    // byte.
    EXPECT_FALSE(resolvedURLFromBookmarkData(QByteArray("\xff\x00garbage", 9)).has_value());
}

TEST(Bookmark, AccessIsCountedPerItem) {
    const QUrl folder = QUrl::fromLocalFile("/Movies/Access");
    EXPECT_EQ(securityScopedAccessCount(folder), 0);
    EXPECT_TRUE(startAccessingSecurityScopedResource(folder));
    // The dot is cleaned away, so this counts for the same item and the total becomes 2.
    EXPECT_TRUE(startAccessingSecurityScopedResource(QUrl::fromLocalFile("/Movies/./Access")));
    EXPECT_EQ(securityScopedAccessCount(folder), 2);
    stopAccessingSecurityScopedResource(folder);
    EXPECT_EQ(securityScopedAccessCount(folder), 1);
    stopAccessingSecurityScopedResource(folder);
    // One stop more than there were starts: the count stays at 0 and does not go to -1, which
    // would swallow the next start.
    stopAccessingSecurityScopedResource(folder);
    EXPECT_EQ(securityScopedAccessCount(folder), 0);
    EXPECT_FALSE(startAccessingSecurityScopedResource(QUrl("https://example.invalid/")));
}

}  // namespace
