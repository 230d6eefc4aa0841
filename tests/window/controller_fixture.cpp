/*
 * Builds a fresh controller for each test and drives it through its menu actions and its engine.
 * SetUp clears stored settings before the controller exists, so values left by an earlier test
 * cannot reach it.
 */
#include "controller_fixture.h"

#include "window/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "tests/test_support.h"
#include "window/window_positions.h"

#include <QAction>

namespace window_test {

QVariantMap tracksOfSize(int width, int height) {
    const QVariantMap video{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
    return {{QStringLiteral("videotrack"), video}};
}

void ControllerFixture::SetUp() {
    Defaults& defaults = Defaults::standard();
    for (const char* key : {"AspectRatio", "Awesome", "IsShowInspector", "IsShowPlaylist"}) {
        defaults.removeObjectForKey(QString::fromLatin1(key));
    }
    // Both stored frames of each window go, so no test begins at a position saved by another.
    for (WindowRole role : {WindowRole::Main, WindowRole::Inspector, WindowRole::Playlist}) {
        defaults.removeObjectForKey(frameKey(role, 1));
        defaults.removeObjectForKey(frameKey(role, 2));
    }
    controller_ = std::make_unique<AppController>();
    controller_->awakeFromNib();
    controller_->installWindowGeometryAndInput();
}

void ControllerFixture::TearDown() {
    // Destroys the controller here rather than with the fixture object, before the next test's
    // SetUp clears the settings again.
    controller_.reset();
}

QRect ControllerFixture::mainGeometry() const {
    return controller_->showWindow->geometry();
}

void ControllerFixture::enable(const char* name) {
    QAction* item = controller_->menuAction(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    item->setEnabled(true);
}

void ControllerFixture::trigger(const char* name) {
    // QAction::trigger does nothing on a disabled action, so the item has to be enabled first.
    enable(name);
    controller_->menuAction(QString::fromLatin1(name))->trigger();
}

bool ControllerFixture::loadMovie() {
    MyCAOpenGLLayer& engine = *controller_->myGLLayer;
    const QString result = engine.openMovieFile(test_support::mediaPath(QStringLiteral("window_640x480.mp4")));
    // The output is set up only after the open reported +1000, because the second call is skipped
    // when the first test fails.
    if (!result.startsWith(QStringLiteral("+1000")) || !engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f)) {
        return false;
    }
    controller_->sizeWindowForMovie(engine.tracks());
    return true;
}

}  // namespace window_test
