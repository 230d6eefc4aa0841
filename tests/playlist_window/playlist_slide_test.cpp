// The slide between the file list and the group list, driven by synthesized
// trackpad scroll events over the list, by the playlist-change button, by the
// instant return and by a resize of the window.
#include "platform/ui/layer_view.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_slide_motion.h"
#include "playlist/ui/playlist_slide_script.h"
#include "playlist/ui/playlist_view_model.h"
#include "playlist/ui/playlist_window.h"
#include "tests/playlist_window/playlist_window_fixture.h"
#include "tests/test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace playlist_window_test {
namespace {

// Starts in the file list with 30 entries, and sends scroll events straight to the list's viewport
// so that a test controls each step of a gesture.
class PlaylistSlide : public PlaylistWindowTest {
protected:
    // The base SetUp has to run first, since it creates the controller and the folder that
    // makeFiles writes to. Thirty rows are far more than the 320 point window can show, which
    // gives the scrolling tests a range to scroll in.
    void SetUp() override {
        PlaylistWindowTest::SetUp();
        QStringList names, sizes;
        QList<bool> done;
        for (int i = 1; i <= 30; ++i) {
            names << QStringLiteral("Show.E%1.mkv").arg(i, 2, 10, QLatin1Char('0'));
            sizes << QStringLiteral("0:30");
            done << false;
        }
        setPlaylist(makeFiles(names), sizes, done, 0);
        // The layer is placed by its centre, so half the width is its position at rest. With a
        // width of 400, b_ is 200, a swipe has to pass 440 to complete, and the layer then stops
        // at 600, wholly outside the view.
        b_ = controller_->playlistWindow()->playListLayerView->width() / 2.0;
        // The short swipe of 96 points must end before 2.2 b_, that is, move less than 1.2 b_.
        // This holds for b_ above 80.
        ASSERT_GT(b_, 100.0);
    }

    // sendEvent delivers synchronously, so a test can check the layer right after this returns,
    // without running the event loop.
    void wheel(Qt::ScrollPhase phase, QPoint pixels) {
        QWidget* viewport = controller_->playlistWindow()->listTV->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton, Qt::NoModifier, phase,
                          false, Qt::MouseEventSynthesizedByApplication);
        QCoreApplication::sendEvent(viewport, &event);
    }
    // One two-finger gesture: begin, steps of dx (or dy), end.
    void swipe(int steps, QPoint step) {
        // The begin event already carries one step, hence the loop from 1: swipe(8, QPoint(12, 0))
        // moves 8 * 12 = 96 points in all. The end event carries no movement.
        wheel(Qt::ScrollBegin, step);
        for (int i = 1; i < steps; ++i) wheel(Qt::ScrollUpdate, step);
        wheel(Qt::ScrollEnd, QPoint());
    }
    // Both the layer's motion and the slide script have to be idle, as either one may still be at
    // work. The result is false if that takes longer than 3 seconds.
    bool settled() {
        return test_support::waitUntil([&] {
            return !controller_->playlistWindow()->playListLayerMotion->isMoving() && !controller_->playlistWindow()->slideScript->isRunning();
        }, 3000);
    }
    double shownX() { return layerCentreX(*controller_->playlistWindow()->playListLayer); }
    int mode() { return controller_->playlistModel()->playlistMode; }

    double b_ = 0.0;
};

TEST_F(PlaylistSlide, SwipeBeyond22TimesTheRestCompletesToTheGroupList) {
    wheel(Qt::ScrollBegin, QPoint(10, 1));
    ASSERT_TRUE(controller_->playlistWindow()->playListLayer);
    // The first step alone switches to the group list, long before the swipe is known to complete.
    // A swipe that ends too early therefore has to switch the mode back.
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(controller_->playlistMode(), 0);
    EXPECT_FALSE(controller_->playlistWindow()->changePlaylistButton->isChecked());
    EXPECT_DOUBLE_EQ(controller_->playlistWindow()->originalPositionX, b_);
    EXPECT_DOUBLE_EQ(controller_->playlistWindow()->playListLayerX, b_ + 10);
    EXPECT_EQ(controller_->playlistWindow()->listTVModel->rowCount(), 2);  // the groups
    EXPECT_NEAR(controller_->playlistWindow()->listTV->swidth(), 10.0f, 0.01);

    // On to 1.5 b beyond the rest (past 2.2 b), then lift the fingers.
    const int steps = static_cast<int>(1.5 * b_ / 10) + 1;
    // With b_ at 200 this makes 31 steps. Together with the 10 points of the begin event the
    // centre reaches 200 + 10 + 310 = 520, past 2.2 b_ = 440 but short of the final 600, so the
    // end event still has a distance to cover.
    for (int i = 0; i < steps; ++i) wheel(Qt::ScrollUpdate, QPoint(10, 0));
    EXPECT_GT(controller_->playlistWindow()->playListLayerX, 2.2 * b_);
    wheel(Qt::ScrollEnd, QPoint());
    ASSERT_TRUE(settled());
    EXPECT_DOUBLE_EQ(controller_->playlistWindow()->playListLayerX, 3 * b_);
    EXPECT_NEAR(shownX(), 3 * b_, 0.5);
    EXPECT_EQ(mode(), 0);
    EXPECT_TRUE(controller_->playlistWindow()->listTV->isShowingAll());
}

TEST_F(PlaylistSlide, SwipeEndingBefore22TimesTheRestSnapsBackToTheFileList) {
    swipe(8, QPoint(12, 0));  // 96 points: well before 2.2 b
    ASSERT_TRUE(settled());
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(controller_->playlistWindow()->changePlaylistButton->isChecked());
    EXPECT_DOUBLE_EQ(controller_->playlistWindow()->playListLayerX, b_);
    // After a snap back the layer still exists and is hidden. Where no slide has begun, the
    // pointer itself is null, as the next test expects.
    EXPECT_TRUE(controller_->playlistWindow()->playListLayer->hidden);
    EXPECT_EQ(controller_->playlistWindow()->listTVModel->rowCount(), 30);
    EXPECT_TRUE(controller_->playlistWindow()->listTV->isShowingAll());
}

TEST_F(PlaylistSlide, LeftSwipeInTheFileListAndVerticalSwipesNeverMoveTheSnapshot) {
    swipe(5, QPoint(-10, 0));
    EXPECT_FALSE(controller_->playlistWindow()->playListLayer);
    EXPECT_EQ(mode(), 1);

    QScrollBar* bar = controller_->playlistWindow()->listTV->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The sideways part points to the right, the direction that opens the group list, but the
    // larger vertical part has to win.
    swipe(6, QPoint(3, -20));
    EXPECT_GT(bar->value(), 0);  // the list scrolled
    EXPECT_FALSE(controller_->playlistWindow()->playListLayer);
    EXPECT_EQ(mode(), 1);
}

TEST_F(PlaylistSlide, InstantReturnRestoresTheFileListScrollPosition) {
    controller_->playlistWindow()->listTV->scrollToOriginY(200.0f);
    settle();
    // repaint() paints at once, so currentPlayListY is read after a finished paint at the new
    // offset.
    controller_->playlistWindow()->listTV->viewport()->repaint();
    ASSERT_FLOAT_EQ(controller_->playlistWindow()->currentPlayListY, 200.0f);

    // 480 points complete the slide as long as 1.2 b_ is smaller, that is, for b_ below 400.
    swipe(40, QPoint(12, 0));
    ASSERT_TRUE(settled());
    ASSERT_EQ(mode(), 0);
    controller_->playlistWindow()->instantMovePlaylistLayerToOriginal();
    // Nothing is waited for here: the mode, the hidden layer, the stopped motion and the scroll
    // position must all be right when the call returns.
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(controller_->playlistWindow()->playListLayer->hidden);
    EXPECT_FALSE(controller_->playlistWindow()->playListLayerMotion->isMoving());
    EXPECT_EQ(controller_->playlistWindow()->listTV->verticalScrollBar()->value(), 200);

    // In the file list it does nothing.
    controller_->playlistWindow()->instantMovePlaylistLayerToOriginal();
    EXPECT_EQ(mode(), 1);
}

TEST_F(PlaylistSlide, ChangeButtonSlidesToTheGroupsAndBackOnItsThread) {
    controller_->playlistWindow()->changePlaylistButton->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mode(), 0);
    EXPECT_DOUBLE_EQ(controller_->playlistWindow()->playListLayerX, 3 * b_);
    EXPECT_NEAR(shownX(), 3 * b_, 0.5);
    EXPECT_FALSE(controller_->playlistWindow()->changePlaylistButton->isChecked());

    controller_->playlistWindow()->changePlaylistButton->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mode(), 1);
    EXPECT_DOUBLE_EQ(controller_->playlistWindow()->playListLayerX, b_);
    EXPECT_TRUE(controller_->playlistWindow()->playListLayer->hidden);
    EXPECT_TRUE(controller_->playlistWindow()->changePlaylistButton->isChecked());
}

TEST_F(PlaylistSlide, ResizingTheWindowInTheGroupListReturnsToTheFileList) {
    // Unlike the button, this call has switched to the group list by the time it returns, so the
    // resize starts from a known state.
    controller_->playlistWindow()->movePlaylistLayerAmount(0.0f, false, true, false);
    ASSERT_EQ(mode(), 0);
    controller_->listWindow->resize(controller_->listWindow->width() + 40, controller_->listWindow->height());
    settle();
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(controller_->playlistWindow()->playListLayer->hidden);
}

// Fails by hanging (or, under a sanitizer, by touching the freed controller).
TEST_F(PlaylistSlide, DestroyingTheControllerDuringAScriptedSlideStopsIt) {
    controller_->playlistWindow()->changePlaylistButton->click();
    settle(20);
    // If the slide had already ended, the reset below would have no running thread to join and the
    // test would prove nothing.
    ASSERT_TRUE(controller_->playlistWindow()->slideScript->isRunning());
    controller_.reset();  // joins the slide's thread, which waits for the main thread
    settle(50);           // steps handed over before the end are dropped
}

}  // namespace
}  // namespace playlist_window_test
