// The window component through its own interface, on a plain main window on
// Xvfb's one 1920 x 1080 screen (the whole screen is the visible frame there),
// with fakes for the engine and the other concerns.
#include "window_component_fixture.h"

#include "platform/defaults.h"
#include "platform/notification_center.h"
#include "window/scroll_gesture.h"
#include "window/ui/idle_hint_view.h"
#include "window/ui/my_view.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using window_test::WindowComponentFixture;

// Builds the nested map that the sizing reads: the picture's width and height under the video
// track.
QVariantMap tracksOfSize(int width, int height) {
    const QVariantMap video{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
    return {{QStringLiteral("videotrack"), video}};
}

// Adds ways to drive the component as its views do: notifications, the pointer's screen position,
// and mouse events sent straight to the drag view.
class WindowComponent : public WindowComponentFixture {
protected:
    void post(const QString& name, float amount = 0.0f) {
        // The drag view is given as the sender because the component ignores gestures posted by
        // anyone else.
        NotificationCenter::defaultCenter().post(name, drag_, {{QStringLiteral("amount"), amount}});
    }
    // For handlers that look up where the pointer is on the screen. It has to be called before the
    // notification that makes them look.
    void pointAt(double fractionOfWidth) {
        const QRect frame = window_->frameGeometry();
        QCursor::setPos(frame.x() + static_cast<int>(frame.width() * fractionOfWidth), frame.center().y());
    }
    void movePointerOverPicture(QPoint local) {
        // Sent directly to the widget, without the real pointer moving. The local y counts
        // downwards from the top of the picture.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), drag_->mapToGlobal(QPointF(local)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(drag_, &move);
    }
    void loadMovie640x480() {
        movieLoaded_ = true;
        // Zero means a paused movie, where the surface's initial -1 means none at all.
        surface_.rate = 0.0f;
        controller().sizeWindowForMovie(tracksOfSize(640, 480));
    }
};

struct SizingCase {
    const char* name;
    QVariantMap tracks;
    QSize size;
    std::optional<QPoint> topLeft;  // when the size leaves the window where it was
};

class SizingAtLoad : public WindowComponent, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(SizingAtLoad, SizesTheWindowAndTellsTheFollowers) {
    drag_->resize(100, 100);
    // Created before the call, since a spy records only what is emitted after it.
    QSignalSpy sizes(&controller(), &WindowController::contentSizeChanged);
    controller().sizeWindowForMovie(GetParam().tracks);
    EXPECT_EQ(mainGeometry().size(), GetParam().size);
    if (GetParam().topLeft) {
        EXPECT_EQ(mainGeometry().topLeft(), *GetParam().topLeft);
    }
    EXPECT_EQ(content_->size(), GetParam().size);
    ASSERT_GE(sizes.count(), 1);
    // A single sizing may announce more than one size, so only the last has to be the final one.
    EXPECT_EQ(sizes.last().at(0).toSizeF(), QSizeF(GetParam().size));
    // The captions are off only while the window changes size.
    ASSERT_FALSE(log_.captionSwitches.empty());
    for (std::size_t i = 0; i < log_.captionSwitches.size(); ++i) {
        // Even entries switch off and odd ones switch on again, so the log has to read off, on,
        // off, on.
        EXPECT_EQ(log_.captionSwitches[i], i % 2 == 1) << i;
    }
    EXPECT_TRUE(captionsOn_);
}

// 4096 x 1716 is limited to the screen's 1920 points: 1716 x 1920 / 4096 = 804.4, so 804 high, and
// (1080 - 804) / 2 = 138 from the top. 320 x 240 is widened to 640, which at 4:3 makes it 480
// high. Tracks without a size give 960 x 540.
INSTANTIATE_TEST_SUITE_P(
    Table, SizingAtLoad,
    ::testing::Values(SizingCase{"CentredAtMaximum", tracksOfSize(4096, 1716), QSize(1920, 804), QPoint(0, 138)},
                      SizingCase{"WidenedToMinimumWidth", tracksOfSize(320, 240), QSize(640, 480), std::nullopt},
                      SizingCase{"FallBackWithoutSize", QVariantMap{}, QSize(960, 540), std::nullopt}),
    [](const ::testing::TestParamInfo<SizingCase>& info) { return std::string(info.param.name); });

TEST_F(WindowComponent, ResizeClearsOverlaysFirstAndTellsOnlyTheEngine) {
    QStringList order;
    QObject::connect(&controller(), &WindowController::contentResizeBegins, [&] { order << "begins"; });
    QObject::connect(&controller(), &WindowController::contentSizeChanged, [&] { order << "changed"; });
    controller().changeWindowSizeTo(800, 450, false, false, 0.0f, 0.0f);
    EXPECT_EQ(order, QStringList({"begins", "changed"}));
    // In engine mode the resize passes on the display once.
    EXPECT_EQ(surface_.toldDisplays.size(), 1u);
    ffMode_ = false;  // the platform's picture view follows the content view by itself
    controller().changeWindowSizeTo(640, 360, false, false, 0.0f, 0.0f);
    // Still the one entry from before: outside engine mode the surface is told nothing, although
    // the window did change size.
    EXPECT_EQ(surface_.toldDisplays.size(), 1u);
    EXPECT_EQ(mainGeometry().size(), QSize(640, 360));
}

TEST_F(WindowComponent, NewSizeKeepsTheTopEdge) {
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    const QRect before = mainGeometry();
    controller().sizeWindowForMovie(tracksOfSize(640, 480));
    // The top left corner stays put and the window gives up its space at the right and the bottom.
    EXPECT_EQ(mainGeometry(), QRect(before.topLeft(), QSize(640, 480)));
}

TEST_F(WindowComponent, SameGeometryKeepsTheUsersSize) {
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    EXPECT_EQ(mainGeometry().size(), QSize(1280, 720));
    window_->resize(800, 450);
    // The movie's size is the same as at the last load, so what the user chose in between is kept.
    // A movie of another size, as below, sets the window anew.
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    EXPECT_EQ(mainGeometry().size(), QSize(800, 450));
    controller().sizeWindowForMovie(tracksOfSize(640, 480));
    EXPECT_EQ(mainGeometry().size(), QSize(640, 480));
}

TEST_F(WindowComponent, WidescreenChoiceOnFourThreeMovieAndItsSizeSteps) {
    // Chosen before the load, so the movie is sized at 16:9 from the start: 480 x 16 / 9 = 853.3,
    // rounded to 853.
    item("s169MenuItem")->trigger();
    loadMovie640x480();  // fitted on its height here
    EXPECT_EQ(mainGeometry().size(), QSize(853, 480));
    item("increaseMenuItem")->trigger();
    // 480 + 160 = 640 high, and 640 x 16 / 9 = 1137.8, rounded to 1138.
    EXPECT_EQ(mainGeometry().size(), QSize(1138, 640));  // 160 points more height
    item("decreaseMenuItem")->trigger();
    EXPECT_EQ(mainGeometry().size(), QSize(853, 480));
    item("decreaseMenuItem")->trigger();
    // A full step down would give a height of 320 and a width of 569, below the minimum. The width
    // stops at 640 and the height follows from it: 640 x 9 / 16 = 360.
    EXPECT_EQ(mainGeometry().size(), QSize(640, 360));  // stopped at the minimum width
    const QRect minimum = mainGeometry();
    item("decreaseMenuItem")->trigger();
    EXPECT_EQ(mainGeometry(), minimum);
}

TEST_F(WindowComponent, SizeStepsNeedAMovieAndAnnounceTheSize) {
    controller().sizeWindowForMovie(tracksOfSize(640, 480));
    // The window has a movie's size, but no movie counts as loaded, so the step neither resizes
    // nor shows a message.
    item("increaseMenuItem")->trigger();
    EXPECT_EQ(mainGeometry().size(), QSize(640, 480));
    EXPECT_TRUE(log_.messages.empty());

    loadMovie640x480();
    item("increaseMenuItem")->trigger();
    // The height leads: 480 + 160 = 640, and 640 x 4 / 3 = 853.3, rounded to 853.
    EXPECT_EQ(mainGeometry().size(), QSize(853, 640));  // 160 points more on the leading height
    item("decreaseMenuItem")->trigger();
    ASSERT_EQ(log_.messages.size(), 2u);
    EXPECT_EQ(log_.messages[0].first, "853 x 640");
    EXPECT_EQ(log_.messages[1].first, "640 x 480 *");  // back at the movie's own size
    EXPECT_GT(log_.messages[0].second, 0.0);
}

TEST_F(WindowComponent, RatioItemKeepsWidthTopEdgeAndIsRemembered) {
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    const QRect before = mainGeometry();
    item("s235MenuItem")->trigger();
    // The width stays and the height follows: 1280 / 2.35 = 544.7, rounded to 545.
    EXPECT_EQ(mainGeometry(), QRect(before.topLeft(), QSize(1280, 545)));
    EXPECT_NEAR(controller().cRatio(), 2.35, 1e-9);
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("AspectRatio")), "2.35:1");
    EXPECT_TRUE(item("s235MenuItem")->isChecked());
    EXPECT_FALSE(item("sarMenuItem")->isChecked());
    // Going back works from the movie's own shape and not from the current window, so the rounding
    // to 545 leaves no trace.
    item("sarMenuItem")->trigger();
    EXPECT_EQ(mainGeometry().size(), QSize(1280, 720));
}

TEST_F(WindowComponent, SourceRatioReturnsToTheMoviesShape) {
    controller().sizeWindowForMovie(tracksOfSize(800, 450));
    item("s4x3MenuItem")->trigger();
    // 800 x 3 / 4 = 600, with the width kept.
    EXPECT_EQ(mainGeometry().size(), QSize(800, 600));
    item("sarMenuItem")->trigger();
    EXPECT_EQ(mainGeometry().size(), QSize(800, 450));
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("AspectRatio")), "SAR");
    // Too tall for the screen at 4:3: limited to the largest 4:3 size, centred.
    controller().sizeWindowForMovie(tracksOfSize(1600, 900));
    item("s4x3MenuItem")->trigger();
    // 1600 points of width would need 1200 of height. The height is cut to the screen's 1080,
    // which makes the width 1440, and (1920 - 1440) / 2 = 240 centres it.
    EXPECT_EQ(mainGeometry(), QRect(240, 0, 1440, 1080));
}

TEST_F(WindowComponent, StoredRatioOutsideTheRangeIsTheMoviesOwn) {
    // Not-a-number compares false with everything, so it could slip through a simple range check;
    // it has to end as 0 too, which stands for the movie's own ratio.
    for (double ratio : {-1.0, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
        controller().setCRatio(ratio);
        EXPECT_EQ(controller().cRatio(), 0.0) << ratio;
    }
}

TEST_F(WindowComponent, FullScreenStartsAPausedMovieAndComesBack) {
    item("s235MenuItem")->trigger();
    loadMovie640x480();
    const QSize before = mainGeometry().size();
    // Both spies are in place before the switch, which starts the movie and hides the pointer.
    QSignalSpy started(&controller(), &WindowController::playStartedForFullScreen);
    QSignalSpy hidden(&controller(), &WindowController::pointerHiddenForFullScreen);
    controller().clickEnterFullScreenMenu(nullptr);
    ASSERT_TRUE(controller().isContentViewInFullScreen());
    // 1920 / 2.35 = 817, and half of the remaining 263 points is 131.5, cut to 131. The black
    // background fills the strips above and below.
    EXPECT_EQ(content_->geometry(), QRect(0, 131, 1920, 817));
    // Size steps make no sense while the picture fills the screen, so their item is off until it
    // is left.
    EXPECT_FALSE(item("increaseMenuItem")->isEnabled());
    EXPECT_EQ(surface_.rate, 1.0f);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(hidden.count(), 1);
    ASSERT_FALSE(log_.backgroundBlack.empty());
    EXPECT_TRUE(log_.backgroundBlack.back());

    item("leaveFullScreenMenuItem")->trigger();
    EXPECT_FALSE(controller().isContentViewInFullScreen());
    EXPECT_TRUE(item("increaseMenuItem")->isEnabled());
    EXPECT_EQ(mainGeometry().size(), before);
    EXPECT_FALSE(log_.backgroundBlack.back());
    // Still one: leaving full screen does not start the movie again.
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(log_.messageRestores, 2);  // each switch brings the hidden messages back
}

TEST_F(WindowComponent, ZoomMaximisesAndReturnsOnce) {
    loadMovie640x480();
    const QRect natural = mainGeometry();
    item("enterFullScreenMenuItem")->setEnabled(false);
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), natural);  // no zoom while full screen is not offered
    item("enterFullScreenMenuItem")->setEnabled(true);
    controller().clickZoomButton(nullptr);
    // The movie is 4:3, so the largest size on the screen is 1440 x 1080, centred.
    EXPECT_EQ(mainGeometry(), QRect(240, 0, 1440, 1080));
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), natural);
    // A single space marks that no frame is kept. The way back uses the kept frame up, so the next
    // zoom stores a new one.
    EXPECT_EQ(controller().keptFrames.beforeShowWindowSizeString, " ");
}

TEST_F(WindowComponent, ZoomWithoutKeptFrameFallsBackNearTopLeftCorner) {
    item("s169MenuItem")->trigger();
    loadMovie640x480();
    controller().clickZoomButton(nullptr);
    EXPECT_EQ(mainGeometry(), QRect(0, 0, 1920, 1080));
    // Takes the kept frame away while the window is zoomed, so the way back has no place to return
    // to.
    controller().keptFrames.beforeShowWindowSizeString = QStringLiteral(" ");
    controller().clickZoomButton(nullptr);
    // The fallback has the minimum width, 640, at the chosen 16:9, set 100 points from the corner.
    EXPECT_EQ(mainGeometry(), QRect(100, 100, 640, 360));
}

TEST_F(WindowComponent, DoubleClickTogglesFullScreenOnlyWhenItsItemIsEnabled) {
    item("enterFullScreenMenuItem")->setEnabled(false);
    controller().windowDoubleClicked();
    EXPECT_FALSE(controller().isContentViewInFullScreen());
    item("enterFullScreenMenuItem")->setEnabled(true);
    controller().windowDoubleClicked();
    EXPECT_TRUE(controller().isContentViewInFullScreen());
    controller().windowDoubleClicked();
    EXPECT_FALSE(controller().isContentViewInFullScreen());
}

TEST_F(WindowComponent, FloatingLevelTogglesAndIsRemembered) {
    item("awesomeMenuItem")->trigger();
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change, so it has to be shown again after the level is
    // switched.
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(item("awesomeMenuItem")->isChecked());
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("Awesome")), 1);
    item("awesomeMenuItem")->trigger();
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("Awesome")), 0);
}

struct RightClickCase {
    const char* name;
    double pointerAt;  // fraction of the window's width
    float rate;        // the engine's; -1 without a movie
    bool toggles;
};

class RightClickInEngineMode : public WindowComponent, public ::testing::WithParamInterface<RightClickCase> {};

// The right half asks for playing and the left half for pausing. The signal is a toggle, so it may
// be sent only when the movie is in the other state, and not at all without a movie.
TEST_P(RightClickInEngineMode, PlaysRightPausesLeft) {
    QSignalSpy toggles(&controller(), &WindowController::playPauseRequested);
    surface_.rate = GetParam().rate;
    pointAt(GetParam().pointerAt);
    post(kRightMouseDown);
    EXPECT_EQ(toggles.count(), GetParam().toggles ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RightClickInEngineMode,
                         ::testing::Values(RightClickCase{"LeftWhilePaused", 0.25, 0.0f, false},
                                           RightClickCase{"RightWhilePaused", 0.75, 0.0f, true},
                                           RightClickCase{"RightWhilePlaying", 0.75, 1.0f, false},
                                           RightClickCase{"LeftWhilePlaying", 0.25, 1.0f, true},
                                           RightClickCase{"WithoutMovie", 0.75, -1.0f, false}),
                         [](const ::testing::TestParamInfo<RightClickCase>& info) {
                             // Case names become part of the test's name, where only letters,
                             // digits and underscores are allowed.
                             return std::string(info.param.name);
                         });

TEST_F(WindowComponent, RightClickInNativeModeSaysTheRateItSet) {
    // Right clicks now go to the platform player's rate instead of the play and pause signal.
    ffMode_ = false;
    pointAt(0.75);
    post(kRightMouseDown);  // no platform player: nothing
    EXPECT_TRUE(log_.nativeRates.empty());
    nativeLoaded_ = true;
    post(kRightMouseDown);
    ASSERT_EQ(log_.nativeRates.size(), 1u);
    EXPECT_EQ(log_.messages.size(), 1u);
    nativeAcceptsRate_ = false;  // refused: the player has said so itself
    pointAt(0.25);
    post(kRightMouseDown);
    // The second request was made and refused, so the log of rates grows while the messages stay
    // at one.
    EXPECT_EQ(log_.nativeRates.size(), 2u);
    EXPECT_EQ(log_.messages.size(), 1u);
}

TEST_F(WindowComponent, SwipesSeekOnlyWithAMovieAndWheelStepsTheVolume) {
    QSignalSpy seeks(&controller(), &WindowController::seekStepRequested);
    QSignalSpy volume(&controller(), &WindowController::volumeStepRequested);
    post(kScrollGestureRight, 50.0f);
    // Without a movie a swipe is dropped altogether, not sent on with a zero distance.
    EXPECT_EQ(seeks.count(), 0);
    movieLoaded_ = true;
    post(kScrollGestureRight, 50.0f);
    post(kScrollGestureLeft, -50.0f);
    ASSERT_EQ(seeks.count(), 2);
    EXPECT_GT(seeks.at(0).at(0).toDouble(), 0.0);
    // The same amount the other way gives the same distance with the opposite sign.
    EXPECT_DOUBLE_EQ(seeks.at(1).at(0).toDouble(), -seeks.at(0).at(0).toDouble());
    post(kScrollGestureLeft, std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ(seeks.count(), 3);
    // The request is still sent, but its distance is 0, so the bad value does not travel on into a
    // seek.
    EXPECT_EQ(seeks.at(2).at(0).toDouble(), 0.0);  // no number, no seek distance
    post(kScrollGestureUp, -3.0f);
    post(kScrollGestureDown, 3.0f);
    ASSERT_EQ(volume.count(), 2);
    // True stands for up. The direction comes out right for these two although the upward amount
    // is negative.
    EXPECT_TRUE(volume.at(0).at(0).toBool());
    EXPECT_FALSE(volume.at(1).at(0).toBool());
}

TEST_F(WindowComponent, PinchesResizeInStepsAndOnlyTheDragViewIsHeard) {
    controller().sizeWindowForMovie(tracksOfSize(640, 480));
    const QSize before = mainGeometry().size();
    post(kMagnifyInc, 0.4f);  // no movie: nothing
    EXPECT_EQ(mainGeometry().size(), before);
    loadMovie640x480();
    // Too small a pinch to make a whole step, so the window keeps its size.
    post(kMagnifyInc, 0.005f);
    EXPECT_EQ(mainGeometry().size(), before);
    // The same kind of pinch, and a large one, but posted with the test object as sender, so it
    // goes unheard.
    NotificationCenter::defaultCenter().post(kMagnifyInc, this, {{QStringLiteral("amount"), 0.4f}});
    EXPECT_EQ(mainGeometry().size(), before);
    post(kMagnifyInc, 0.2f);
    // 480 + 5 x 16 = 560, and 560 x 4 / 3 = 746.7, rounded to 747.
    EXPECT_EQ(mainGeometry().size(), QSize(747, 560));  // 5 steps of 16 points on the height
    post(kMagnifyDec, -0.2f);
    EXPECT_EQ(mainGeometry().size(), before);
}

TEST_F(WindowComponent, PointerAreasShowTheBars) {
    controller().sizeWindowForMovie(tracksOfSize(1280, 720));
    QSignalSpy inWindow(&controller(), &WindowController::pointerInWindowChanged);
    // The middle of the picture lies in the window's area but in neither bar's.
    movePointerOverPicture(QPoint(640, 360));
    EXPECT_FALSE(controlBar_->isVisible());
    ASSERT_GE(inWindow.count(), 1);
    EXPECT_TRUE(inWindow.last().at(0).toBool());
    movePointerOverPicture(QPoint(640, 700));  // 20 points above the bottom edge
    EXPECT_TRUE(controlBar_->isVisible());
    // The bar is brought up to date once, as the pointer enters its area and before it shows.
    EXPECT_EQ(log_.controlBarUpdates, 1);
    // 120 points above the bottom edge, outside the control area's 55, so the bar goes at once and
    // not after an idle time.
    movePointerOverPicture(QPoint(640, 600));
    EXPECT_FALSE(controlBar_->isVisible());
    // Ten points below the top and 30 from the left, within the title bar's corner area of 74 x
    // 34. The file name shows and hides together with the title bar.
    movePointerOverPicture(QPoint(30, 10));
    EXPECT_TRUE(titleBar_->isVisible());
    EXPECT_EQ(log_.fileNameShows, 1);
    movePointerOverPicture(QPoint(300, 300));
    EXPECT_FALSE(titleBar_->isVisible());
    EXPECT_EQ(log_.fileNameHides, 1);
}

TEST_F(WindowComponent, ScreenChangeCountsTheScreensAndTellsTheEngine) {
    const int screens = static_cast<int>(QGuiApplication::screens().size());
    controller().keptFrames.beforeCountScreen = screens + 1;  // as if a screen had just gone
    NotificationCenter::defaultCenter().post(QStringLiteral("NSWindowDidChangeScreenNotification"), window_.get());
    // The remembered count is replaced by the present one, so the next change is compared with the
    // right number.
    EXPECT_EQ(controller().keptFrames.beforeCountScreen, screens);
    EXPECT_EQ(surface_.toldDisplays.size(), 1u);
    EXPECT_EQ(controller().keptFrames.isEnableStoreTempPositions, false);
}

TEST_F(WindowComponent, EmptyWindowHintOffersTheRecentVideos) {
    const QUrl clip = QUrl::fromLocalFile(QStringLiteral("/videos/clip.mp4"));
    recent_ = {clip};
    QSignalSpy chosen(&controller(), &WindowController::recentVideoChosen);
    // The recent videos are asked for when the hint is shown, so recent_ has to be filled before
    // this call.
    controller().showIdleHint(true);
    ASSERT_NE(controller().idleHint(), nullptr);
    EXPECT_TRUE(controller().idleHint()->isVisible());
    auto* row = controller().idleHint()->findChild<QPushButton*>(QStringLiteral("recentVideoButton"));
    ASSERT_NE(row, nullptr);
    // The row shows just the file's name, while the signal below carries the full URL.
    EXPECT_EQ(row->text(), "clip.mp4");
    row->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toUrl(), clip);
    controller().showIdleHint(false);
    EXPECT_FALSE(controller().idleHint()->isVisible());
}

TEST_F(WindowComponent, RefusesAMissingNeedOrWindow) {
    // A missing callback is refused when the component is built, not when it is first called. The
    // extra controllers use the fixture's own views and leave its controller in place.
    for (const char* need : {"menuAction", "setCaptionsOn", "setRateForNT"}) {
        EXPECT_THROW(makeController(need), std::invalid_argument) << need;
    }
    WindowController::Needs none;
    EXPECT_THROW(WindowController({nullptr, content_}, surface_, none), std::invalid_argument);
}

}  // namespace
