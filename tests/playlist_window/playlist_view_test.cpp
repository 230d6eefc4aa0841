// The playlist table in the window: the rows its cell would draw, the paint
// itself, and reordering by drag.
#include "controller/ui/movie_control_view.h"
#include "playlist/playlist_model.h"
#include "playlist/playlist_reorder.h"
#include "playlist/ui/my_cell.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_view_model.h"
#include "playlist/ui/playlist_window.h"
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"
#include "tests/test_support.h"
#include "tests/playlist_window/playlist_window_fixture.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>

namespace playlist_window_test {
namespace {

// Compares rows in two ways: drawingOf gives the computed layout, for exact texts and positions,
// and paintedRow gives pixels, for what the layout alone cannot show.
class PlaylistView : public PlaylistWindowTest {
protected:
    MyCell* cell() { return qobject_cast<MyCell*>(controller_->playlistWindow()->listTV->itemDelegate()); }
    QRect rowRect(int row) {
        return controller_->playlistWindow()->listTV->visualRect(controller_->playlistWindow()->listTVModel->index(row, 0));
    }
    // What the cell would draw for a row of the table.
    RowDrawing drawingOf(int row, bool selected = false) {
        // The fields belong to the one cell shared by the rows, so they must be filled for this
        // row before layout reads them. The drawing is returned by value and stays valid when the
        // next row overwrites the fields.
        controller_->playlistWindow()->tableViewWillDisplayCell(cell()->fields, row, selected);
        return cell()->layout(MyCell::cellFrame(rowRect(row)));
    }
    QImage paintedRow(int row) {
        const QRect rect = rowRect(row);
        // The image reaches from the viewport's origin to the row's far corner, so the row's own
        // coordinates serve as pixel coordinates. A row at y 38 with height 38 needs an image 76
        // high.
        QImage image(rect.size() + QSize(rect.x(), rect.y()), QImage::Format_ARGB32_Premultiplied);
        // A dark ground with a lightness of 39, against which the tests measure what the cell
        // paints.
        image.fill(QColor(38, 38, 40));
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = rect;
        cell()->paint(&painter, option, controller_->playlistWindow()->listTVModel->index(row, 0));
        return image;
    }
};

TEST_F(PlaylistView, FileRowsAre38PointsWithTheMarkerUntilDone) {
    setPlaylist(makeFiles({"Show.E01.mkv", "Show.E02.mkv"}), {"1:40", "1:40"}, {false, false}, 0);
    EXPECT_EQ(controller_->playlistWindow()->listTVModel->rowCount(), 2);
    EXPECT_EQ(rowRect(1).height(), 38);
    EXPECT_TRUE(drawingOf(1).marker);

    // This changes the model directly, so the row is refreshed by hand afterwards. The label loses
    // the marker but keeps the name without its extension.
    controller_->playlistModel()->plist1.setDoneAt(1, true);
    controller_->updateCurrentRowOnly(QStringLiteral("reuse"));
    EXPECT_FALSE(drawingOf(1).marker);
    EXPECT_EQ(drawingOf(1).label->text, QStringLiteral("Show.E02"));
}

TEST_F(PlaylistView, LongNamesAreShortenedToTheirLast11Characters) {
    const QString name = QStringLiteral("An.Extremely.Long.Series.Title.That.Goes.On.And.On.S02E11.1080p.x264");
    setPlaylist(makeFiles({name + ".mkv"}), {"1:40"}, {true}, 0);
    const QFontMetricsF metrics(cell()->textFont());
    // Makes sure that the name is too wide in the font in use; otherwise it could be shown whole
    // and the checks below would not test the shortening.
    ASSERT_GT(metrics.horizontalAdvance(name), 286.0);
    const QString shown = drawingOf(0).label->text;
    // For this name the kept end is ".1080p.x264", with the dot as the eleventh character. The
    // part before the ellipsis must be an unchanged beginning of the name.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…") + name.right(11))) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.section(QStringLiteral("…"), 0, 0)));
    EXPECT_LE(metrics.horizontalAdvance(shown), 300.0);
}

TEST_F(PlaylistView, VanishedFileHasNoSizeBoxAndPlayedBarsFollowTheFraction) {
    const QList<QUrl> urls = makeFiles({"a.mkv", "b.mkv", "c.mkv", "d.mkv"});
    // b.mkv does exist on disk, so it is the blank size text that leaves its row without a size
    // box.
    setPlaylist(urls, {"1:40", " ", "1:40", "1:40"}, {false, false, false, false}, 3);
    PlaylistModel& model = *controller_->playlistModel();
    // 50 seconds of 1:40 are half of 100, which gives a bar of 23 points. The 4 seconds of row 2
    // are 4 percent, and there no bar is expected.
    model.plist1.setRecordAt(0, EntryRecord{50.0, kNoAudioTrack, {}, {}, false});
    model.plist1.setRecordAt(2, EntryRecord{4.0, kNoAudioTrack, {}, {}, false});
    controller_->reloadListTV(false);

    const QRectF cell1 = MyCell::cellFrame(rowRect(1));
    const RowDrawing vanished = drawingOf(1);
    ASSERT_EQ(vanished.boxes.size(), 1u);
    EXPECT_EQ(vanished.boxes[0].text, QStringLiteral("MKV"));
    // With no size box the type box moves up to the first place, 12 points into the cell.
    EXPECT_DOUBLE_EQ(vanished.boxes[0].rect.x(), cell1.x() + 12);

    const RowDrawing half = drawingOf(0);
    ASSERT_TRUE(half.boxes[0].bar);
    EXPECT_DOUBLE_EQ(half.boxes[0].bar->width(), 23.0);
    EXPECT_FALSE(drawingOf(2).boxes[0].bar);

    // The painted bar lights the left half of the size box only.
    const QImage painted = paintedRow(0);
    const QRectF r = MyCell::cellFrame(rowRect(0));
    // With the size box starting 12 points in, a 23 point bar ends at 35. The sample at 20 lies
    // inside it and the one at 50 in the unlit half.
    const QColor inBar = painted.pixelColor(int(r.x()) + 20, int(r.y()) + 27);
    const QColor pastBar = painted.pixelColor(int(r.x()) + 50, int(r.y()) + 27);
    EXPECT_GT(inBar.lightness(), pastBar.lightness() + 20);
}

TEST_F(PlaylistView, PlayingRowIsFramedAndSelectedRowsGetTheGradient) {
    setPlaylist(makeFiles({"a.mkv", "b.mkv", "c.mkv"}), {"1:40", "1:40", "1:40"}, {false, false, false}, 1);
    EXPECT_TRUE(drawingOf(1).currentRowFrame);
    EXPECT_FALSE(drawingOf(0).currentRowFrame);
    controller_->playlistWindow()->selectRowsOfListTV({2});
    EXPECT_EQ(controller_->playlistWindow()->selectedRowsOfListTV(), QList<int>{2});
    EXPECT_TRUE(controller_->playlistWindow()->resetPlayedStateButton->isEnabled());
    const QImage painted = paintedRow(0);
    // The gradient is painted alone on an image of the same size and ground as the unselected row,
    // so the same pixel can be compared in both.
    QImage selected(painted.size(), QImage::Format_ARGB32_Premultiplied);
    selected.fill(QColor(38, 38, 40));
    QPainter painter(&selected);
    MyCell::highlightSelection(painter, rowRect(0), true);
    // Near the top the gradient is almost white.
    EXPECT_GT(selected.pixelColor(rowRect(0).x() + 200, rowRect(0).y() + 2).lightness(), 230);
    EXPECT_LT(painted.pixelColor(rowRect(0).x() + 200, rowRect(0).y() + 2).lightness(), 60);
}

TEST_F(PlaylistView, PlayingRowNamesTheLoadedCaptionsOthersTheFilesBesideThem) {
    const QList<QUrl> urls = makeFiles({"a.mkv", "b.mkv"});
    for (const QUrl& url : urls)
        ASSERT_TRUE(test_support::writeFile(url.toLocalFile().replace(QStringLiteral(".mkv"), QStringLiteral(".srt")),
                                            "1\n00:00:01,000 --> 00:00:02,000\nHello\n"));
    // Both files have captions beside them, but row 0 is the playing one and must not name its
    // file until the captions are loaded.
    setPlaylist(urls, {"1:40", "1:40"}, {false, false}, 0);
    EXPECT_EQ(drawingOf(0).boxes.size(), 2u);  // size and type: no caption set loaded yet
    EXPECT_EQ(drawingOf(1).boxes.back().text, QStringLiteral("SRT"));

    controller_->loadCaptionFiles(urls[0]);
    // Loading goes on after loadCaptionFiles returns, so the subtitle object is checked once the
    // flag clears.
    ASSERT_TRUE(test_support::waitUntil([&] { return !controller_->isLoadingCaptionFiles(); },
                                        test_support::kLoadedMachineWaitMs));
    ASSERT_NE(controller_->iSubtitle(), nullptr);
    ASSERT_EQ(controller_->iSubtitle()->count(), 1);
    controller_->reloadListTV(false);
    EXPECT_EQ(drawingOf(0).boxes.back().text, QStringLiteral("SRT"));
}

TEST_F(PlaylistView, DraggingRows1And3OfFiveOntoRow4KeepsTheirOrderAndThePlayingEntry) {
    const QList<QUrl> urls = makeFiles({"E0.mkv", "E1.mkv", "E2.mkv", "E3.mkv", "E4.mkv"});
    setPlaylist(urls, {"0:10", "0:11", "0:12", "0:13", "0:14"}, {false, false, false, false, false}, 1);
    PlaylistViewModel* model = controller_->playlistWindow()->listTVModel;
    // mimeData hands over a new object that the caller owns.
    std::unique_ptr<QMimeData> drag(model->mimeData({model->index(1, 0), model->index(3, 0)}));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->formats(), QStringList{QStringLiteral("MyPrivateListType")});
    ASSERT_TRUE(model->canDropMimeData(drag.get(), Qt::MoveAction, 4, 0, QModelIndex()));
    // Target 4 means in front of the old row 4. Taking out rows 1 and 3 leaves E0, E2, E4, and as
    // both stood above the target the insertion point moves from 4 to 2. The result is E0, E2, E1,
    // E3, E4.
    ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::MoveAction, 4, 0, QModelIndex()));

    const PlayListArrays& plist1 = controller_->playlistModel()->plist1;
    EXPECT_EQ(plist1.playList(), (QList<QUrl>{urls[0], urls[2], urls[1], urls[3], urls[4]}));
    EXPECT_EQ(plist1.playSize(), (QStringList{"0:10", "0:12", "0:11", "0:13", "0:14"}));
    // The playing entry keeps playing; its index follows it.
    EXPECT_EQ(controller_->playlistModel()->current.indexPlay, 2);
    EXPECT_EQ(controller_->currentEntry().indexPlay, 2);
    EXPECT_EQ(controller_->playlistModel()->current.reOpenURL, urls[1]);
    // The moved rows stay selected at their new places, 2 and 3. The labels below count from one,
    // so index 2 reads as 3/5.
    EXPECT_EQ(controller_->playlistWindow()->selectedRowsOfListTV(), (QList<int>{2, 3}));
    EXPECT_EQ(controller_->playlistWindow()->itemCountField->text(), QStringLiteral("3/5"));
    EXPECT_EQ(controller_->movieControlBar()->playlistPositionLabel->text(), QStringLiteral("3/5  "));
    EXPECT_TRUE(drawingOf(2).currentRowFrame);
}

TEST_F(PlaylistView, GroupRowsAre18PointsAndCannotBeDraggedOrDroppedOn) {
    setPlaylist(makeFiles({"E0.mkv", "E1.mkv"}), {"0:10", "0:11"}, {false, false}, 0);
    controller_->playlistWindow()->instantMovePlaylistLayerToOriginal();
    // Switches to the group list without an animation, so the mode can be checked at once.
    controller_->playlistWindow()->movePlaylistLayerAmount(0.0f, false, true, false);
    ASSERT_EQ(controller_->playlistModel()->playlistMode, 0);
    PlaylistViewModel* model = controller_->playlistWindow()->listTVModel;
    EXPECT_EQ(model->rowCount(), 2);  // the two groups
    EXPECT_EQ(rowRect(1).height(), 18);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
    // With a null result Qt's views start no drag.
    EXPECT_EQ(model->mimeData({model->index(0, 0)}), nullptr);
    QMimeData drop;
    // The payload is a well-formed one of the private type, so the refusals below come from the
    // group list being shown and not from the data. dropMimeData has to refuse by itself too, as
    // it is called here without regard to canDropMimeData.
    drop.setData(kPrivateListType, archivedRowIndexes({0}));
    EXPECT_FALSE(model->canDropMimeData(&drop, Qt::MoveAction, 1, 0, QModelIndex()));
    EXPECT_FALSE(model->dropMimeData(&drop, Qt::MoveAction, 1, 0, QModelIndex()));
    EXPECT_EQ(controller_->playlistModel()->plist1.playList().at(0).fileName(), QStringLiteral("E0.mkv"));

    const RowDrawing group = drawingOf(0);
    EXPECT_EQ(group.label->text.trimmed(), QStringLiteral("Show"));
    EXPECT_EQ(group.icon->image, QStringLiteral(":/images/folderalt.svg"));
    // The reset button stays off in the group list even with a selection.
    controller_->playlistWindow()->selectRowsOfListTV({1});
    // In the file list a selection enables this button, so here the mode has to outweigh the
    // selection.
    EXPECT_FALSE(controller_->playlistWindow()->resetPlayedStateButton->isEnabled());
}

}  // namespace
}  // namespace playlist_window_test
