// A started controller with its main window on the offscreen screens of the
// test's configuration, and a small movie for the operations that need one.
#pragma once

#include "app/ui/app_controller.h"
#include "window/ui/window_controller.h"

#include <QRect>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace window_test {

// A track description with only the video size filled in.
QVariantMap tracksOfSize(int width, int height);

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    AppController& controller() { return *controller_; }
    WindowController& windowController() { return controller_->windowController(); }
    QRect mainGeometry() const;
    // Chooses a menu item as the user would (enabling it first: the menu-state
    // rules that enable it are not under test here).
    void trigger(const char* name);
    void enable(const char* name);
    // Opens and starts the 640 x 480 test movie in the engine and sizes the window for it.
    bool loadMovie();

private:
    std::unique_ptr<AppController> controller_;
};

}  // namespace window_test
