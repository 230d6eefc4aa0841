// A screenshot of the playlist window on a real X display: a series with one
// episode played to the end and the playing one half-way, caption files beside
// some episodes and one very long name. The picture is written to
// playlist_window.png in the build tree for a person to look at; the test
// checks that the rows it expects are where the cell draws them.
#include "controller/ui/transport.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_view_model.h"
#include "tests/playlist_window/playlist_window_fixture.h"
#include "playlist/ui/playlist_slide_script.h"
#include "playlist/ui/playlist_window.h"
#include "tests/test_support.h"

#include <QAbstractButton>

#include <QImage>
#include <QPixmap>

namespace playlist_window_test {
namespace {

class PlaylistScreenshot : public PlaylistWindowTest {};

TEST_F(PlaylistScreenshot, SeriesWithAPlayedAndAHalfPlayedEpisode) {
    QStringList names;
    for (int i = 1; i <= 7; ++i) names << QStringLiteral("Starfall.S01E%1.1080p.WEB.mkv").arg(i, 2, 10, QLatin1Char('0'));
    names << QStringLiteral("Starfall.S01E08.The.Longest.Night.Of.The.Year.Extended.Directors.Cut.1080p.WEB.mkv");
    const QList<QUrl> urls = makeFiles(names);
    for (int i : {0, 1, 2, 4})
        test_support::writeFile(urls[i].toLocalFile().replace(QStringLiteral(".mkv"), QStringLiteral(".srt")), "1\n");
    test_support::writeFile(urls[2].toLocalFile().replace(QStringLiteral(".mkv"), QStringLiteral(".smi")), "<SAMI>");
    const QStringList sizes{"42:17", "44:03", "41:56", "43:30", "45:12", "42:48", "44:27", "58:09"};
    setPlaylist(urls, sizes, {true, false, false, false, false, false, false, false}, 2);
    PlaylistModel& model = *controller_->playlistModel();
    model.plist1.setRecordAt(3, EntryRecord{0.25 * 43.5 * 60, kNoAudioTrack, {}, {}, false});
    controller_->transport().setCurrentPlayPercentage(0.5);
    controller_->listWindow->resize(420, 420);
    controller_->reloadListTV(true);
    controller_->playlistWindow()->selectRowsOfListTV({5});
    controller_->showPositionOfCurrentEntry();
    settle(200);

    const QImage shot = controller_->listWindow->grab().toImage();
    const QString path = qEnvironmentVariable("ZEMBRIX_BINARY_DIR") + QStringLiteral("/playlist_window.png");
    ASSERT_TRUE(shot.save(path));

    // The selected row is bright, the others dark; the playing row is framed.
    const QRect selected = controller_->playlistWindow()->listTV->visualRect(controller_->playlistWindow()->listTVModel->index(5, 0));
    const QPoint origin = controller_->playlistWindow()->listTV->viewport()->mapTo(controller_->listWindow, QPoint());
    EXPECT_GT(shot.pixelColor(origin + QPoint(300, selected.y() + 3)).lightness(), 200);
    const QRect other = controller_->playlistWindow()->listTV->visualRect(controller_->playlistWindow()->listTVModel->index(6, 0));
    EXPECT_LT(shot.pixelColor(origin + QPoint(300, other.y() + 3)).lightness(), 80);

    // The group list, slid in by the change button.
    controller_->playlistModel()->groups.openedListTitles = {QStringLiteral("Starfall.S01E01.1080p.WEB and 7 more"),
                                                   QStringLiteral("Season 2"), QStringLiteral("Extras")};
    controller_->playlistWindow()->changePlaylistButton->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return !controller_->playlistWindow()->slideScript->isRunning(); }, 3000));
    settle(300);
    ASSERT_TRUE(controller_->listWindow->grab().toImage().save(
        qEnvironmentVariable("ZEMBRIX_BINARY_DIR") + QStringLiteral("/playlist_window_groups.png")));
    EXPECT_EQ(controller_->playlistModel()->playlistMode, 0);
}

}  // namespace
}  // namespace playlist_window_test
