/*
 * Exercises judging, adopting, storing and restoring a chosen folder, and shortening its path for
 * a button. The second test depends on its order: adopting a folder writes it to a Defaults
 * object, two restores then read that same object, and the folder is deleted between them. Access
 * counts are looked up by URL, so they add up over the WhereFolder objects of that test.
 */
#include "platform/bookmark.h"
#include "platform/defaults.h"
#include "playlist/where_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The leading slash counts, so 140 gives the slash and 139 letters. A length below 1 still gives
// "/".
QString pathOfLength(qsizetype length) {
    QString path = QStringLiteral("/");
    while (path.size() < length) path += u'a';
    return path;
}

TEST(WhereFolder, ChoicesUpTo140CharactersAreAccepted) {
    WhereFolder where;
    EXPECT_EQ(judgeWhereChoice(where, QUrl::fromLocalFile(pathOfLength(140))), WhereChoice::Accepted);
    EXPECT_EQ(judgeWhereChoice(where, QUrl::fromLocalFile(pathOfLength(141))), WhereChoice::TooLong);
    where.whereURL = QUrl::fromLocalFile("/Movies");
    EXPECT_EQ(judgeWhereChoice(where, QUrl::fromLocalFile("/Movies")), WhereChoice::Unchanged);
}

TEST(WhereFolder, ChosenStoredRestoredAndMissing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Movies");
    ASSERT_TRUE(QDir().mkpath(folder));
    Defaults store{QString()};
    WhereFolder chosen;
    chosen.whereURL = QUrl::fromLocalFile("/old");
    // Without this access on /old, the zero expected below would hold even if adopting released
    // nothing.
    startAccessingSecurityScopedResource(*chosen.whereURL);
    adoptWhereFolder(chosen, QUrl::fromLocalFile(folder), store);
    EXPECT_EQ(securityScopedAccessCount(QUrl::fromLocalFile("/old")), 0);
    EXPECT_EQ(securityScopedAccessCount(QUrl::fromLocalFile(folder)), 1);

    WhereFolder restored;
    restoreWhereFolder(restored, store);
    ASSERT_TRUE(restored.whereURL);
    EXPECT_EQ(restored.whereURL->path(), folder);
    EXPECT_EQ(restored.whereAbsoluteURL->path(), folder);
    // One access is still held by chosen and restored adds the second.
    EXPECT_EQ(securityScopedAccessCount(QUrl::fromLocalFile(folder)), 2);
    EXPECT_FALSE(isWhereFolderMissing(restored));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    WhereFolder gone;
    restoreWhereFolder(gone, store);
    EXPECT_FALSE(gone.whereURL);
    ASSERT_TRUE(gone.whereAbsoluteURL);
    EXPECT_TRUE(isWhereFolderMissing(gone));
    EXPECT_FALSE(isInsideWhereFolder(gone, QUrl::fromLocalFile(folder + "/a.mkv")));

    WhereFolder nothing;
    restoreWhereFolder(nothing, Defaults{QString()});
    EXPECT_FALSE(nothing.whereAbsoluteURL);
    EXPECT_FALSE(isWhereFolderMissing(nothing));
}

TEST(WhereFolder, TheButtonShowsTheLastComponentsThatFit) {
    // Every character is 10 points wide.
    const auto width = [](const QString& text) { return 10.0 * text.size(); };
    // The "…/" prefix is not counted against the width: "…/Series/Show" has 13 characters, 130
    // points, yet is expected at a limit of 110.
    const QString path = QStringLiteral("/Users/me/Movies/Series/Show");
    EXPECT_EQ(whereButtonTitle(path, width, 1000.0), path);
    // "Series/Show" fits in 110, "Movies/Series/Show" does not.
    EXPECT_EQ(whereButtonTitle(path, width, 110.0), QStringLiteral("…/Series/Show"));
    // The last component alone is too wide: it is shown all the same.
    EXPECT_EQ(whereButtonTitle(path, width, 20.0), QStringLiteral("…/Show"));
    EXPECT_EQ(whereButtonTitle(QStringLiteral("/"), width, 1.0), QStringLiteral("/"));
    EXPECT_EQ(whereButtonTitle(QStringLiteral("rel/dir"), width, 1000.0), QStringLiteral("rel/dir"));
}

}  // namespace
