/*
 * Builds a plain window with its child views and a menu, then sets a real WindowController to work
 * on them. SetUp first clears what an earlier test may have stored, then creates the widgets and
 * menu items, and makes the controller last, since it is handed pointers to them. What the
 * controller asks of the player goes through callbacks that answer from the fixture's fields or
 * write to its log, so a test steers it by setting fields and reads the log afterwards.
 */
#include "window_component_fixture.h"

#include "app/settings.h"
#include "platform/defaults.h"
#include "window/window_positions.h"

#include <QActionGroup>
#include <QMenu>

namespace window_test {

namespace {

const char* const kRatioItems[] = {"sarMenuItem",  "s4x3MenuItem", "s169MenuItem",
                                   "s185MenuItem", "s235MenuItem", "s240MenuItem"};
// Kept apart from the ratio items, which exclude one another.
const char* const kPlainItems[] = {"increaseMenuItem",        "decreaseMenuItem", "enterFullScreenMenuItem",
                                   "leaveFullScreenMenuItem", "minimizeMenuItem", "zoomMenuItem",
                                   "awesomeMenuItem",         "shortcutsMenuItem"};

// The fixture's window: 960 x 540 with a content view filling it, as the player builds it.
constexpr int kStartWidth = 960;
constexpr int kStartHeight = 540;

}  // namespace

void WindowComponentFixture::SetUp() {
    Defaults& defaults = Defaults::standard();
    // The player's settings table answers what the store does not hold.
    registerSettingDefaults(defaults);
    // The store is shared between tests. A ratio or floating level remembered by an earlier one
    // would otherwise change the sizes and flags expected here.
    for (const char* key : {"AspectRatio", "Awesome"}) {
        defaults.removeObjectForKey(QString::fromLatin1(key));
    }
    for (WindowRole role : {WindowRole::Main, WindowRole::Inspector, WindowRole::Playlist}) {
        defaults.removeObjectForKey(frameKey(role, 1));
        defaults.removeObjectForKey(frameKey(role, 2));
    }
    window_ = std::make_unique<QWidget>();
    window_->resize(kStartWidth, kStartHeight);
    content_ = new QWidget(window_.get());
    // No layout is involved, so the window needs its size before its rectangle is copied.
    content_->setGeometry(window_->rect());
    drag_ = new QWidget(content_);
    titleBar_ = new QWidget(content_);
    controlBar_ = new QWidget(content_);
    titleBar_->hide();
    controlBar_->hide();
    // With the window flag a child widget becomes a separate window on screen, yet its parent
    // still deletes it.
    inspector_ = new QWidget(window_.get(), Qt::Window);
    inspector_->resize(330, 400);
    playlist_ = new QWidget(window_.get(), Qt::Window);
    playlist_->resize(300, 500);

    menuOwner_ = std::make_unique<QMenu>();
    // An action group is exclusive by default: checking one ratio unchecks the one before.
    auto* ratios = new QActionGroup(menuOwner_.get());
    for (const char* name : kRatioItems) {
        QAction* action = menuOwner_->addAction(QString::fromLatin1(name));
        action->setCheckable(true);
        ratios->addAction(action);
        items_.insert(QString::fromLatin1(name), action);
    }
    for (const char* name : kPlainItems) {
        QAction* action = menuOwner_->addAction(QString::fromLatin1(name));
        action->setCheckable(QByteArray(name) == "awesomeMenuItem");
        items_.insert(QString::fromLatin1(name), action);
    }
    // The movie's own ratio is the checked choice at the start, matching the cleared setting.
    item("sarMenuItem")->setChecked(true);
    window_->show();
    controller_ = makeController();
    controller_->installWindowGeometryAndInput({});
}

void WindowComponentFixture::TearDown() {
    // The controller goes first, while the widgets and menu items it was given still exist.
    controller_.reset();
    window_.reset();
    menuOwner_.reset();
}

// The callbacks read the fixture's fields when they are called, not when they are made, so a test
// can change a field such as movieLoaded_ at any point. They capture this, so the controller must
// not outlive the fixture.
WindowController::Needs WindowComponentFixture::makeNeeds() {
    WindowController::Needs needs;
    // A name that is not in the map gives a null action.
    needs.menuAction = [this](const QString& name) { return items_.value(name); };
    needs.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
        // The item is both sender and context, so the handler is dropped together with it. A name
        // without an item is skipped silently.
        if (QAction* item = items_.value(name))
            QObject::connect(item, &QAction::triggered, item, [item, handler] { handler(item); });
    };
    needs.mainMenu = [this] { return menuOwner_.get(); };
    needs.isAnyMovieLoaded = [this] { return movieLoaded_; };
    needs.isAutoPlayed = [this] { return autoPlayed_; };
    needs.isFFDecodingMode = [this] { return ffMode_; };
    needs.isOSVersionEqualToMajorDotMinorString = [](const QString&) { return false; };
    needs.showMessage = [this](const QString& text, double seconds) { log_.messages.emplace_back(text, seconds); };
    needs.hideMessageLayers = [] {};
    needs.restoreHiddenMessagesAfter = [this](double) { ++log_.messageRestores; };
    // The conditional picks the counter itself, so a single increment serves both directions.
    needs.setFileNameLayersHidden = [this](bool hidden) { ++(hidden ? log_.fileNameHides : log_.fileNameShows); };
    needs.clearCountDown = [] {};
    needs.setNeedsDisplay = [] {};
    needs.setWindowBackgroundBlack = [this](bool black) { log_.backgroundBlack.push_back(black); };
    needs.setCaptionsOn = [this](bool on) {
        log_.captionSwitches.push_back(on);
        // Hands back the state from before the switch, so that the caller can restore it: with
        // captions on, switching them off returns true.
        return std::exchange(captionsOn_, on);
    };
    needs.updateControlBarBeforeShow = [this] { ++log_.controlBarUpdates; };
    needs.recentVideos = [this] { return recent_; };
    needs.isNativePlayerLoaded = [this] { return nativeLoaded_; };
    needs.rateForNT = [this] { return nativeRate_; };
    needs.setRateForNT = [this](float rate, bool multiPlay) {
        // Logged before the answer, so a refused request shows in the log as well, while the rate
        // stays as it was.
        log_.nativeRates.emplace_back(rate, multiPlay);
        if (nativeAcceptsRate_) nativeRate_ = rate;
        return nativeAcceptsRate_;
    };
    return needs;
}

std::unique_ptr<WindowController> WindowComponentFixture::makeController(const char* withoutNeed) {
    WindowController::Needs needs = makeNeeds();
    // A null name becomes an empty one, which matches none of the three below and leaves the needs
    // complete.
    const QByteArray missing(withoutNeed ? withoutNeed : "");
    if (missing == "menuAction") needs.menuAction = nullptr;
    if (missing == "setCaptionsOn") needs.setCaptionsOn = nullptr;
    if (missing == "setRateForNT") needs.setRateForNT = nullptr;
    const WindowViews views{window_.get(), content_, drag_, titleBar_, controlBar_, inspector_, playlist_};
    return std::make_unique<WindowController>(views, surface_, std::move(needs));
}

}  // namespace window_test
