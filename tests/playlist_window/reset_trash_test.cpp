// The reset button and "Move Played Files to Trash" through the controller:
// the modes on selected rows, the playing entry rewound, the files and their
// caption files in the test's own freedesktop Trash, the next entry loaded,
// and nothing moved when the user cancels or the player may not touch them.
#include "controller/ui/transport.h"
#include "engine/my_caopengl_layer.h"
#include "platform/localized.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/record_keys.h"
#include "window/ui/overlays.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_window.h"
#include "tests/playlist_window/playlist_window_fixture.h"
#include "tests/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace playlist_window_test {
namespace {

// Drives the reset button, the Trash command and the delete key through the real controller and
// playlist window. A test creates files, sets the playlist with its sizes, done flags and current
// row, and starts playback where the playing entry matters. It then triggers the command and
// compares the model, the saved records, the files on disk and the Trash folder. Alerts are
// answered from a list that has to be filled before the command runs, and the shown alerts are
// kept for checking. Tests that load a movie copy a real clip; the others do with files that are
// not played.
QString clip() { return test_support::mediaPath(QStringLiteral("plwin_clip.mkv")); }

// The freedesktop Trash keeps the moved files in "files" and a description of each in "info", both
// under the user's data folder.
QString trashFiles() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/");
}

class ResetTrash : public PlaylistWindowTest {
protected:
    // The rows must be selected before the click, since the reset works on the selection. A failed
    // ASSERT here leaves this helper but not the calling test, which goes on to its own checks.
    void reset(const QList<int>& rows) {
        controller_->playlistWindow()->selectRowsOfListTV(rows);
        ASSERT_TRUE(controller_->playlistWindow()->resetPlayedStateButton->isEnabled());
        controller_->playlistWindow()->resetPlayedStateButton->click();
        settle(20);  // the reset runs on the next turn of the event loop
    }
    QList<bool> done() { return controller_->playlistModel()->plist1.playDone(); }
    // Records are keyed by the path of the URL. A missing record gives an empty map, which reads
    // as not done and position 0, so a check for those values alone does not prove that a record
    // was written.
    QVariantMap fileRecord(const QUrl& url) {
        return controller_->playlist()->playbackRecords().totalFdFlsDic()->value(record_keys::ttfile).toMap().value(url.path()).toMap();
    }
    // Waits for the automatic start and then for a position beyond 0.3 seconds, so that a later
    // check for a position near zero really shows a rewind.
    void loadAndPlay() {
        controller_->playlist()->loadReOpenURL(true);
        ASSERT_TRUE(test_support::waitUntil([&] { return controller_->isAutoPlayed; }, 4000));
        ASSERT_TRUE(test_support::waitUntil([&] { return controller_->finalCurrentTimeSecForFF() > 0.3; }, 4000));
    }
    QAction* trashItem() { return controller_->menuAction(QStringLiteral("moveToTrashMenuItem")); }
};

TEST_F(ResetTrash, AllSelectedFollowTheMajorityAndTheRecordsFollow) {
    const QList<QUrl> urls = makeFiles({"a.mkv", "b.mkv", "c.mkv", "d.mkv"});
    // One of four is done, a minority, so resetting the full selection marks them all.
    setPlaylist(urls, {"1:00", "1:00", "1:00", "1:00"}, {true, false, false, false}, 0);
    reset({0, 1, 2, 3});
    EXPECT_EQ(done(), (QList<bool>{true, true, true, true}));
    EXPECT_TRUE(fileRecord(urls[2]).value(record_keys::cdone).toBool());
    // The Trash command is available as long as some entry is done.
    EXPECT_TRUE(trashItem()->isEnabled());

    // Entry 1 becomes not done again at position 33. With three of four done the next reset clears
    // them all, and the 33 must vanish from the saved record as well.
    controller_->playlistModel()->plist1.setRecordAt(1, EntryRecord{33.0, kNoAudioTrack, {}, {}, false});  // 3 of 4 done
    reset({0, 1, 2, 3});
    EXPECT_EQ(done(), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(controller_->playlistModel()->plist1.playTime(), (QList<double>{0, 0, 0, 0}));
    EXPECT_FALSE(trashItem()->isEnabled());
    EXPECT_DOUBLE_EQ(fileRecord(urls[1]).value(record_keys::ctime).toDouble(), 0.0);
}

TEST_F(ResetTrash, SomeSelectedToggleEach) {
    setPlaylist(makeFiles({"a.mkv", "b.mkv", "c.mkv", "d.mkv", "e.mkv"}), {"1:00", "1:00", "1:00", "1:00", "1:00"},
                {false, true, false, false, true}, 0);
    // Row 1 is done and is reset; row 3 is not and is marked. Row 4 is done but not selected and
    // keeps its state.
    reset({1, 3});
    EXPECT_EQ(done(), (QList<bool>{false, false, false, true, true}));
    EXPECT_EQ(controller_->playlistWindow()->selectedRowsOfListTV(), (QList<int>{1, 3}));  // the selection stays
}

TEST_F(ResetTrash, ResettingThePlayingEntryPausesItAtTheStart) {
    setPlaylist(makeFiles({"Show.E01.mkv", "Show.E02.mkv"}, clip()), {"0:03", "0:03"}, {true, false}, 0);
    loadAndPlay();
    ASSERT_EQ(controller_->myGLLayer->rate(), 1.0);
    // Plants a fraction that would still be visible afterwards if the reset forgot to clear it.
    controller_->transport().setCurrentPlayPercentage(0.4);
    reset({0});
    EXPECT_FALSE(controller_->playlistModel()->current.reOpenDone);
    // The model and the controller are both asked for the current entry, so neither may keep the
    // old state.
    EXPECT_FALSE(controller_->currentEntry().reOpenDone);
    EXPECT_DOUBLE_EQ(controller_->currentEntry().reOpenCTimeSec, 0.0);
    // No fraction, or the next tick's fraction of the rewound position: never the old 0.4.
    EXPECT_LT(controller_->transport().currentPlayPercentage(), 0.05);
    EXPECT_EQ(controller_->myGLLayer->rate(), 0.0);
    EXPECT_EQ(controller_->playPauseButtonState(), 0);
    // Playback had passed 0.3 seconds, so a position below 0.2 means the movie itself was moved
    // back, not just the stored values.
    EXPECT_LT(controller_->finalCurrentTimeSecForFF(), 0.2);
}

TEST_F(ResetTrash, TrashingThePlayingFinishedFileContinuesWithTheNextEntry) {
    const QList<QUrl> urls = makeFiles({"Show.E01.mkv", "Show.E02.mkv", "Show.E03.mkv"}, clip());
    // The caption has the movie's name and lies beside it, which is how it gets into the move.
    const QString caption = urls[1].toLocalFile().replace(QStringLiteral(".mkv"), QStringLiteral(".srt"));
    ASSERT_TRUE(test_support::writeFile(caption, "1\n00:00:00,500 --> 00:00:02,000\nHello\n"));
    setPlaylist(urls, {"0:03", "0:03", "0:03"}, {false, true, false}, 1);
    loadAndPlay();
    alerts_->answers = {0};  // "MOVE"

    controller_->playlistWindow()->clickMoveToTrashMenu();
    // Stops the test if no alert came up, because the next lines read the first one.
    ASSERT_GE(alerts_->shown.size(), 1u);
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("MOVETOTRASH")));
    // The two numbers are the movies and the captions to be moved, one of each.
    EXPECT_EQ(alerts_->shown[0].text, localized(QStringLiteral("MOVETOTRASHCONTS")).arg(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_FALSE(QFile::exists(urls[1].toLocalFile()));
    EXPECT_FALSE(QFile::exists(caption));
    EXPECT_TRUE(QFile::exists(trashFiles() + QStringLiteral("Show.E02.mkv")));
    EXPECT_TRUE(QFile::exists(trashFiles() + QStringLiteral("Show.E02.srt")));

    const PlaylistModel& model = *controller_->playlistModel();
    EXPECT_EQ(model.plist1.playList(), (QList<QUrl>{urls[0], urls[2]}));
    // Removing row 1 moves the third file up from row 2 to row 1, so the index keeps its value
    // while the entry behind it changes.
    EXPECT_EQ(model.current.indexPlay, 1);
    EXPECT_EQ(model.current.reOpenURL, urls[2]);
    // The next entry starts from its own position, not from where the moved one was.
    EXPECT_DOUBLE_EQ(model.plist1.playTime().at(1), 0.0);
    // The flag is awaited again because the next movie is loaded and started after the move.
    ASSERT_TRUE(test_support::waitUntil([&] { return controller_->isAutoPlayed; }, 4000));
    EXPECT_EQ(controller_->overlays().finalFileNameStringAtTitle(), QStringLiteral("Show.E03"));
    EXPECT_EQ(alerts_->shown.size(), 1u);  // nothing failed
}

// Returns an empty string if the description cannot be opened, so a missing one fails the check
// for its path line.
QString trashInfo(const QString& name) {
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/info/") +
               name + QStringLiteral(".trashinfo"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The freedesktop format percent-encodes the original path. Slashes are kept, so "/tv/Ep 1.mkv"
// becomes "Path=/tv/Ep%201.mkv".
QString trashInfoPathLine(const QString& path) {
    return QStringLiteral("Path=") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
}

// Ep1's movie and caption are links to files in another folder; Ep2 has a
// folder named like its caption; Ep3's caption is shared with Ep3.mp4, which
// stays in the playlist.
TEST_F(ResetTrash, OnlyRegularFilesMoveALinkAsTheLinkAndNoFolder) {
    const QDir media(folder_);
    // The second folder takes the very name under which Ep2's caption would be looked for.
    ASSERT_TRUE(media.mkpath(QStringLiteral("elsewhere")) && media.mkpath(QStringLiteral("Ep2.srt")));
    const QString realMovie = media.filePath(QStringLiteral("elsewhere/real.mkv"));
    const QString realCaption = media.filePath(QStringLiteral("elsewhere/real.srt"));
    ASSERT_TRUE(test_support::writeFile(realMovie, QByteArray(64, 'x')));
    ASSERT_TRUE(test_support::writeFile(realCaption, "1\n00:00:00,500 --> 00:00:02,000\nHello\n"));
    ASSERT_TRUE(QFile::link(QStringLiteral("elsewhere/real.mkv"), media.filePath(QStringLiteral("Ep1.mkv"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("elsewhere/real.srt"), media.filePath(QStringLiteral("Ep1.srt"))));
    ASSERT_TRUE(test_support::writeFile(media.filePath(QStringLiteral("Ep2.srt/inside.txt")), "kept"));
    ASSERT_TRUE(test_support::writeFile(media.filePath(QStringLiteral("Ep3.srt")), "1\n00:00:00,500 --> 00:00:01,000\nA\n"));
    // Ep1.mkv already exists as a link, so its URL is built here instead of being created with the
    // other files.
    QList<QUrl> urls{QUrl::fromLocalFile(media.filePath(QStringLiteral("Ep1.mkv")))};
    urls += makeFiles({"Ep2.mkv", "Ep3.mkv", "Ep3.mp4"});
    // The first three are done. Ep3.mp4 is not done and is the current entry, so it stays and
    // keeps its claim on Ep3.srt.
    setPlaylist(urls, {"0:03", "0:03", "0:03", "0:03"}, {true, true, true, false}, 3);

    controller_->playlistWindow()->clickMoveToTrashMenu();
    ASSERT_GE(alerts_->shown.size(), 1u);
    // Three movies but one caption: Ep1.srt counts, Ep2.srt is a folder and Ep3.srt is still
    // needed.
    EXPECT_EQ(alerts_->shown[0].text, localized(QStringLiteral("MOVETOTRASHCONTS")).arg(QStringLiteral("3"), QStringLiteral("1")));
    EXPECT_EQ(alerts_->shown.size(), 1u);  // nothing failed

    // The links went as links; what they pointed to stayed where it was.
    EXPECT_TRUE(QFileInfo(trashFiles() + QStringLiteral("Ep1.mkv")).isSymLink());
    EXPECT_TRUE(QFileInfo(trashFiles() + QStringLiteral("Ep1.srt")).isSymLink());
    EXPECT_TRUE(QFile::exists(realMovie));
    EXPECT_TRUE(QFile::exists(realCaption));
    // Asks for the link itself. QFile::exists would follow it and could not tell a removed link
    // from one whose target is gone.
    EXPECT_FALSE(QFileInfo(media.filePath(QStringLiteral("Ep1.srt"))).isSymLink());
    // The description has to name the place of the link, not of the file it pointed to, or
    // restoring would put it into the wrong folder.
    EXPECT_TRUE(trashInfo(QStringLiteral("Ep1.srt")).contains(trashInfoPathLine(media.filePath(QStringLiteral("Ep1.srt")))));
    EXPECT_TRUE(trashInfo(QStringLiteral("Ep2.mkv")).contains(trashInfoPathLine(urls[1].toLocalFile())));
    // The folder and the shared caption stayed.
    EXPECT_TRUE(QFile::exists(media.filePath(QStringLiteral("Ep2.srt/inside.txt"))));
    EXPECT_TRUE(QFile::exists(media.filePath(QStringLiteral("Ep3.srt"))));
    // The links have relative targets, which need not resolve from inside the Trash. Qt lists
    // broken links only when QDir::System is set, so without it the moved links could be missing
    // here.
    QStringList trashed = QDir(trashFiles()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    trashed.sort();
    EXPECT_EQ(trashed, (QStringList{"Ep1.mkv", "Ep1.srt", "Ep2.mkv", "Ep3.mkv"}));
    EXPECT_EQ(controller_->playlistModel()->plist1.playList(), (QList<QUrl>{urls[3]}));
}

TEST_F(ResetTrash, TheDeleteKeyTakesTheSelectedEntriesOutOfTheListNotOffTheDisk) {
    auto* remove = controller_->listWindow->findChild<QAction*>(QStringLiteral("removeFromPlaylistAction"));
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->shortcuts().contains(QKeySequence(Qt::Key_Delete)));
    EXPECT_TRUE(remove->shortcuts().contains(QKeySequence(Qt::Key_Backspace)));
    // With this context the keys work wherever the focus is within the list window.
    EXPECT_EQ(remove->shortcutContext(), Qt::WindowShortcut);

    const QList<QUrl> urls = makeFiles({"a.mkv", "b.mkv", "c.mkv", "d.mkv"});
    setPlaylist(urls, {"0:03", "0:03", "0:03", "0:03"}, {false, false, false, false}, 0);
    controller_->listWindow->activateWindow();
    // Shortcuts are matched for the active window, so a key sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller_->listWindow));
    // The keys are pressed as Backspace: X's key map gives a synthesized
    // Delete, which carries no key code, no key to match (a real one has its
    // code). Nothing selected: the key does nothing (and the first synthesized
    // key after the window became active is spent on X's keyboard state).
    controller_->playlistWindow()->selectRowsOfListTV({});
    QTest::keyClick(controller_->listWindow, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(controller_->playlistModel()->plist1.count(), 4);

    controller_->playlistWindow()->selectRowsOfListTV({1, 3});
    QTest::keyClick(controller_->listWindow, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(controller_->playlistModel()->plist1.playList(), (QList<QUrl>{urls[0], urls[2]}));
    // The playing row 0 lies before the removed rows, so neither its URL nor its index changes.
    EXPECT_EQ(controller_->playlistModel()->current.reOpenURL, urls[0]);
    EXPECT_EQ(controller_->playlistModel()->current.indexPlay, 0);
    // The field shows the place of the current entry and the number of entries: first of two.
    EXPECT_EQ(controller_->playlistWindow()->itemCountField->text(), QStringLiteral("1/2"));
    for (const QUrl& url : urls) EXPECT_TRUE(QFile::exists(url.toLocalFile()));
    EXPECT_TRUE(QDir(trashFiles()).isEmpty());
    EXPECT_TRUE(alerts_->shown.empty());  // no question: nothing leaves the disk
}

TEST_F(ResetTrash, CancellingMovesNothingButTheRecordsAreSaved) {
    const QList<QUrl> urls = makeFiles({"a.mkv", "b.mkv", "c.mkv"});
    setPlaylist(urls, {"0:03", "0:03", "0:03"}, {true, false, true}, 1);
    // Sets the position in the live entry alone, not in the arrays. Finding 1.5 in the saved
    // record shows that the live position is stored even though the user cancels.
    controller_->playlistModel()->current.reOpenCTimeSec = 1.5;
    alerts_->answers = {1};  // "CANCEL"
    controller_->playlistWindow()->clickMoveToTrashMenu();
    ASSERT_EQ(alerts_->shown.size(), 1u);
    // No captions are involved, so the question uses the text with a single number, the two played
    // files.
    EXPECT_EQ(alerts_->shown[0].text, localized(QStringLiteral("MOVETOTRASHCONTN")).arg(2));
    for (const QUrl& url : urls) EXPECT_TRUE(QFile::exists(url.toLocalFile()));
    EXPECT_EQ(controller_->playlistModel()->plist1.count(), 3);
    EXPECT_DOUBLE_EQ(fileRecord(urls[1]).value(record_keys::ctime).toDouble(), 1.5);
}

TEST_F(ResetTrash, FilesThePlayerMayNotTouchStayAndAreCounted) {
    const QList<QUrl> urls = makeFiles({"a.mkv", "b.mkv"});
    setPlaylist(urls, {"0:03", "0:03"}, {true, false}, 1);
    // With no opened folder the played file is out of the player's reach.
    controller_->playlistModel()->groups.openedFolderURLs.clear();  // neither opened nor inside the where folder
    controller_->playlistWindow()->clickMoveToTrashMenu();
    // The single alert is the report of the refusal; no question comes first, since there is
    // nothing to confirm.
    ASSERT_EQ(alerts_->shown.size(), 1u);
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("NOTMOVEDSDBOX")));
    EXPECT_TRUE(alerts_->shown[0].text.endsWith(localized(QStringLiteral("NOTMOVEDSDBOXCONTNB")).arg(1)));
    EXPECT_TRUE(QFile::exists(urls[0].toLocalFile()));
    EXPECT_EQ(controller_->playlistModel()->plist1.count(), 2);
}

TEST_F(ResetTrash, TrashingEveryEntryEmptiesThePlaylistAndKeepsTheMovieLoaded) {
    const QList<QUrl> urls = makeFiles({"Show.E01.mkv", "Show.E02.mkv"}, clip());
    setPlaylist(urls, {"0:03", "0:03"}, {true, true}, 0);
    loadAndPlay();
    controller_->playlistWindow()->clickMoveToTrashMenu();
    // No entry stays to continue with, so the playlist becomes empty while the layer keeps its
    // movie.
    EXPECT_TRUE(controller_->playlistModel()->plist1.isEmpty());
    EXPECT_TRUE(controller_->myGLLayer->isAlsoHaveMovie());
    // Without a current row the field changes from "place/number" to a plain count.
    EXPECT_EQ(controller_->playlistWindow()->itemCountField->text(), localized(QStringLiteral("ITEMS")).arg(0));
    EXPECT_FALSE(trashItem()->isEnabled());
}

}  // namespace
}  // namespace playlist_window_test
