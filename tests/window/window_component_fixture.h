// The window component on a plain main window of its own, with fakes for
// everything it asks of the rest of the player: menu items made here, a
// picture surface that records what it is told, and needs that record calls.
#pragma once

#include "window/picture_surface.h"
#include "window/ui/window_controller.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace window_test {

class FakePictureSurface : public PictureSurface {
public:
    void tellWindowScreenChanged(std::uint32_t displayId) override { toldDisplays.push_back(displayId); }
    float rateOfMovie() override { return rate; }
    bool startIfPaused() override {
        if (rate != 0.0f) return false;
        rate = 1.0f;
        return true;
    }

    float rate = -1.0f;  // -1: no movie
    std::vector<std::uint32_t> toldDisplays;
};

// What the component asked of the other concerns, in order.
struct NeedsLog {
    std::vector<bool> captionSwitches;             // each setCaptionsOn argument
    std::vector<std::pair<QString, double>> messages;
    std::vector<bool> backgroundBlack;
    std::vector<std::pair<float, bool>> nativeRates;
    int fileNameHides = 0;
    int fileNameShows = 0;
    int controlBarUpdates = 0;
    int messageRestores = 0;
};

class WindowComponentFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A component whose Needs lack the named entry (for the boundary checks).
    std::unique_ptr<WindowController> makeController(const char* withoutNeed = nullptr);
    WindowController& controller() { return *controller_; }
    QAction* item(const char* name) { return items_.value(QString::fromLatin1(name)); }
    QRect mainGeometry() const { return window_->geometry(); }

    std::unique_ptr<QWidget> window_;
    QWidget* content_ = nullptr;
    QWidget* drag_ = nullptr;
    QWidget* titleBar_ = nullptr;
    QWidget* controlBar_ = nullptr;
    QWidget* inspector_ = nullptr;  // auxiliary windows owned by the main window
    QWidget* playlist_ = nullptr;
    FakePictureSurface surface_;
    NeedsLog log_;
    bool movieLoaded_ = false;
    bool autoPlayed_ = false;
    bool ffMode_ = true;
    bool captionsOn_ = true;
    bool nativeLoaded_ = false;
    float nativeRate_ = 0.0f;
    bool nativeAcceptsRate_ = true;
    QList<QUrl> recent_;

private:
    WindowController::Needs makeNeeds();

    QMap<QString, QAction*> items_;
    std::unique_ptr<QMenu> menuOwner_;
    std::unique_ptr<WindowController> controller_;
};

}  // namespace window_test
