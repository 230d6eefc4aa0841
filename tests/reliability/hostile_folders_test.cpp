// Hostile folder trees through the playlist's real paths: the opening request,
// the three playlist strategies with the engine's duration probe and the
// subtitle set's caption finder, then every entry opened by the engine as a
// load would, and the records stored. The tree holds a symlink loop, links to
// themselves and to nothing, a named pipe and a folder under video names,
// names with a newline, with bytes that are no UTF-8 and of 255 bytes, and a
// folder of 2,000 entries.
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "playlist/opening_request.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_builders.h"
#include "subtitles/my_subtitle.h"
#include "tests/reliability/corpus_support.h"
#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A strategy over the tree, or the engine over every entry, with room for a
// sanitizer build on a loaded machine.
constexpr auto kCaseBound = 120s;
constexpr int kManyEntries = 2000;
constexpr int kLongestComponentBytes = 255;
constexpr long kHeapGrowthBoundKiB = 8 * 1024;
// What the duration probe must return for an entry the engine cannot play.
constexpr double kUnplayable = -100.0;

const bool registered = (reliability::registerCorpus("folders", kHeapGrowthBoundKiB), true);

// Turns a Qt path into the file system's bytes, which the POSIX calls below take and to which raw
// name bytes can be appended.
QByteArray local(const QString& path) { return QFile::encodeName(path); }

// The target is stored as text and not looked up, so it may be missing. A relative one is resolved
// from the link's own folder.
bool symlinkTo(const QByteArray& target, const QByteArray& link) { return ::symlink(target, link) == 0; }

// Works on bytes throughout, because a name that is no UTF-8 cannot be carried faithfully in a
// QString. A short write counts as failure.
bool writeRaw(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close stands first so that the descriptor is released even when the write failed.
    return ::close(fd) == 0 && written;
}

// "Show 4 " is 7 bytes and ".mkv" is 4, so 255 - 11 = 244 fillers bring the name to exactly 255
// bytes.
const QString kLongName = QStringLiteral("Show 4 ") + QString(kLongestComponentBytes - 11, u'x') + QStringLiteral(".mkv");
const QString kNewlineName = QStringLiteral("Show 3\nnewline.mkv");

// The movies that play, in natural order, and the names that are no movie.
const QStringList kPlayable{QStringLiteral("Show 1.mkv"), QStringLiteral("Show 2.mkv"), kNewlineName, kLongName};
// The "Show 5" file with raw bytes is in neither list, since its name has no exact QString form.
const QStringList kNoMovies{QStringLiteral("Show 6 self.mkv"), QStringLiteral("Show 7 dangling.mkv"),
                            QStringLiteral("Show 8 pipe.mkv"), QStringLiteral("Show 9 folder.mkv"),
                            QStringLiteral("Show 10 empty.mkv")};

// The tree is built once and shared by the suite's tests, while each test gets a fresh model,
// where folder and services.
class HostileFolders : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root = reliability::scratchPath(QStringLiteral("tree"));
        // Creates the root along with the subfolder, so the writes below find both.
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/many")));
        const QByteArray movie = reliability::readFile(test_support::mediaPath(QStringLiteral("rel_base.mkv")));
        ASSERT_FALSE(movie.isEmpty());
        for (const QString& name : kPlayable) ASSERT_TRUE(writeRaw(local(root + u'/' + name), movie)) << qPrintable(name);
        // The bytes ff and fe occur in no valid UTF-8. The space after them also ends the hex
        // escape, which would otherwise swallow a following hex digit.
        ASSERT_TRUE(writeRaw(local(root) + "/Show 5 \xff\xfe latin.mkv", movie));
        ASSERT_TRUE(symlinkTo("Show 6 self.mkv", local(root) + "/Show 6 self.mkv"));
        ASSERT_TRUE(symlinkTo("nowhere.mkv", local(root) + "/Show 7 dangling.mkv"));
        // Nobody writes to this pipe, so a plain blocking open for reading would wait until the
        // case bound aborts the run.
        ASSERT_EQ(::mkfifo(local(root) + "/Show 8 pipe.mkv", 0600), 0);
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Show 9 folder.mkv")));
        ASSERT_TRUE(writeRaw(local(root) + "/Show 10 empty.mkv", QByteArray()));
        // Leads back to the root, so a recursive walk would find loop/loop/loop and so on.
        ASSERT_TRUE(symlinkTo(".", local(root) + "/loop"));
        // The only caption file in the tree, which is why the files test expects exactly one.
        ASSERT_TRUE(writeRaw(local(root) + "/Show 1.srt", subRipCue()));
        // The numbers carry no leading zeros, so plain character order would differ from natural
        // order. One byte is enough, as these files are listed but never opened by the engine
        // here.
        for (int i = 1; i <= kManyEntries; ++i)
            ASSERT_TRUE(writeRaw(local(root + QStringLiteral("/many/ep %1.mkv").arg(i)), QByteArrayLiteral("x")));
    }

    static QByteArray subRipCue() { return "1\n00:00:01,000 --> 00:00:02,000\ncaption\n\n"; }

    HostileFolders() : records(Defaults::standard()), services{records, where, captionFinder(), probe(), {}} {}

    static std::function<QList<CaptionCandidate>(const QUrl&, const QString&, bool, const std::optional<QUrl>&)>
    captionFinder() {
        // Adapts the subtitle set's finder to the playlist's callback: a missing where folder
        // becomes an empty QUrl, and each candidate is copied field by field.
        return [](const QUrl& movie, const QString& type, bool bdmv, const std::optional<QUrl>& whereURL) {
            QList<CaptionCandidate> found;
            for (const SubtitleCandidate& c : MySubtitle::realSubtitleURL(movie, type, bdmv, whereURL.value_or(QUrl())))
                found.append({c.url, c.ptype});
            return found;
        };
    }
    static std::function<double(const QString&)> probe() { return &MyCAOpenGLLayer::durationSecOfMovieFile; }

    QStringList playlistNames() const {
        QStringList names;
        for (const QUrl& url : model.plist1.playList()) names.append(QFileInfo(url.toLocalFile()).fileName());
        return names;
    }

    // Every entry through the engine as a load does it: the duration probe, then the open.
    void openEveryEntry() {
        // This bound runs inside the caller's own, whose clock keeps going, so the whole test must
        // still fit in the caller's limit. Each bound counts, so a test that calls this adds two
        // cases.
        reliability::CaseBound bound(QStringLiteral("opening every entry"), kCaseBound);
        MyCAOpenGLLayer engine;
        for (const QUrl& url : model.plist1.playList()) {
            const QString path = url.toLocalFile();
            const QString name = QFileInfo(path).fileName();
            const bool playable = kPlayable.contains(name);
            const double duration = MyCAOpenGLLayer::durationSecOfMovieFile(path);
            const QString result = engine.openMovieFile(path);
            // Only the first five characters decide: "+1000" for a name in kPlayable, "-2000" for
            // any other. The full result goes into the failure message.
            EXPECT_EQ(result.left(5), playable ? QStringLiteral("+1000") : QStringLiteral("-2000"))
                << qPrintable(name) << ": " << qPrintable(result);
            EXPECT_EQ(duration > 0.0, playable) << qPrintable(name) << ": " << duration;
            if (!playable) {
                EXPECT_EQ(duration, kUnplayable) << qPrintable(name);
            }
            // One engine serves the whole list, so it is cleaned after every entry, failed ones
            // included, before the next open.
            engine.cleanBeforeOpenFile();
        }
    }

    static QString root;
    PlaybackRecords records;
    WhereFolder where;
    PlaylistModel model;
    // Initialised from records and where, so it must stay declared after both.
    LibraryServices services;
};

QString HostileFolders::root;

// Names of videos that are no movie (links to themselves or to nothing, a
// pipe, a folder, an empty file) never enter a folder playlist.
TEST_F(HostileFolders, TheFolderGroupListsEveryVideoNameThatCanBeOpened) {
    reliability::CaseBound bound(QStringLiteral("folder strategy"), kCaseBound);
    model.groups.openedFolderURLs = {QUrl::fromLocalFile(root)};
    model.groups.openedListTitles = {QStringLiteral("tree")};
    makePListWithFolderFromAlwaysallowedSandbox(model, services);
    // Both lists are sorted the same way, so this compares contents and leaves order to the test
    // of 2,000 entries. Equality also demands that the "Show 5" file is absent.
    QStringList expected = kPlayable;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b) < 0;
    });
    QStringList listed = playlistNames();
    std::sort(listed.begin(), listed.end(), [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    EXPECT_EQ(listed, expected);
    for (const QString& name : kNoMovies) EXPECT_FALSE(listed.contains(name)) << qPrintable(name);
    EXPECT_EQ(model.current.indexPlay, 0);
    openEveryEntry();
    records.saveTotalFdFlsData(TotalSaveFlag::Folder, model);
    EXPECT_TRUE(records.totalFdFlsDic().has_value());
}

TEST_F(HostileFolders, AnOpenedEpisodeFindsItsSiblingsAndCaptionsBesideTheHostileNames) {
    reliability::CaseBound bound(QStringLiteral("files strategy"), kCaseBound);
    where.whereURL = QUrl::fromLocalFile(root);
    // Only one episode is opened; the strategy has to find the others beside it.
    model.groups.openedVideoFileURLs = {QUrl::fromLocalFile(root + QStringLiteral("/Show 2.mkv"))};
    model.groups.openedListTitles = {QStringLiteral("files")};
    makePListWithFilesFromAllowedSandbox(model, services);
    const QStringList listed = playlistNames();
    // Checks that the movies are contained, not that the lists are equal. Whatever else is listed
    // must then fail to open in openEveryEntry.
    for (const QString& name : kPlayable) EXPECT_TRUE(listed.contains(name)) << qPrintable(name);
    EXPECT_EQ(model.current.reOpenURL->toLocalFile(), root + QStringLiteral("/Show 2.mkv"));
    EXPECT_EQ(model.groups.openedSubtitleFileURLs.size(), 1);
    openEveryEntry();
    records.saveTotalFdFlsData(TotalSaveFlag::File, model);
    records.saveRecentFdFlsData(RecentSaveFlag::All, model.groups);
    EXPECT_TRUE(records.recentFdFlsDic().has_value());
}

TEST_F(HostileFolders, AnOpeningRequestOfEverythingMakesGroupsAndTheLoopIsListedOnce) {
    reliability::CaseBound bound(QStringLiteral("opening request"), kCaseBound);
    QList<QUrl> request;
    // QDir::System is needed to list the pipe and the broken links, which Qt otherwise leaves out.
    for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        request.append(QUrl::fromLocalFile(root + u'/' + name));
    const SortedOpeningRequest sorted = sortOpeningRequest(request, model);
    ASSERT_TRUE(sorted.hasGroups());
    replaceGroups(model, sorted);
    makePListWithFilesFromNotallowedSandbox(model, services);
    // Each opened video gives one playlist entry, with none dropped or added.
    EXPECT_EQ(model.plist1.count(), model.groups.openedVideoFileURLs.size());
    // The link to its own folder is a folder group: one level, no endless walk.
    const qsizetype loop = model.groups.openedFolderURLs.indexOf(QUrl::fromLocalFile(root + QStringLiteral("/loop")));
    ASSERT_GE(loop, 0);
    // With the opened videos cleared and indexList set to the link's position, the folder strategy
    // works on the loop group.
    model.groups.openedVideoFileURLs.clear();
    model.groups.indexList = static_cast<qint32>(loop);
    makePListWithFolderFromAlwaysallowedSandbox(model, services);
    // Seen through the link, the root holds the same four playable names. Following loop again
    // would repeat them, and entering "many" would add 2,000 more.
    EXPECT_EQ(model.plist1.count(), kPlayable.size());
}

TEST_F(HostileFolders, AFolderOfTwoThousandEntriesIsListedInNaturalOrder) {
    reliability::CaseBound bound(QStringLiteral("2,000 entries"), kCaseBound);
    model.groups.openedFolderURLs = {QUrl::fromLocalFile(root + QStringLiteral("/many"))};
    model.groups.openedListTitles = {QStringLiteral("many")};
    makePListWithFolderFromAlwaysallowedSandbox(model, services);
    const QStringList listed = playlistNames();
    // Stops the test on a wrong size, so the indexing below stays in range.
    ASSERT_EQ(listed.size(), kManyEntries);
    // Index 1 must hold "ep 2.mkv", where plain character order would put "ep 10.mkv".
    for (int i = 0; i < kManyEntries; ++i) ASSERT_EQ(listed[i], QStringLiteral("ep %1.mkv").arg(i + 1));
    records.saveTotalFdFlsData(TotalSaveFlag::Folder, model);
}

}  // namespace
