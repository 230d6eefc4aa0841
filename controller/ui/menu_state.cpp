// The groups of menu items and controls that are enabled and disabled together
// as a movie loads and unloads, and as the window enters full screen.
#include "app/ui/app_controller.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/value_slider.h"
#include "playlist/playlist_model.h"

#include <QAction>
#include <initializer_list>

namespace {

// A name with no menu item is skipped, so a misspelt name has no visible effect other than an item
// that never changes.
void setEnabled(const AppController& c, std::initializer_list<const char*> names, bool flag) {
    for (const char* name : names)
        if (QAction* item = c.menuAction(QString::fromLatin1(name))) item->setEnabled(flag);
}

void setEnabled(QWidget* control, bool flag) {
    if (control) control->setEnabled(flag);
}

}  // namespace

void AppController::setEnableViewMenuItems(bool flag) {
    setEnabled(*this,
               {"enterFullScreenMenuItem", "increaseMenuItem", "decreaseMenuItem", "sarMenuItem", "s4x3MenuItem",
                "s169MenuItem", "s185MenuItem", "s235MenuItem", "s240MenuItem"},
               flag);
    // This item is enabled whichever flag is passed.
    setEnabled(*this, {"changeDecodingMenuItem"}, true);
}

// The increase and decrease items also belong to the view group above, so the later of the two
// calls decides their state.
void AppController::setEnableMenuItemInFullScreen(bool flag) {
    setEnabled(*this, {"increaseMenuItem", "decreaseMenuItem", "awesomeMenuItem", "minimizeMenuItem", "zoomMenuItem"},
               flag);
}

void AppController::setEnableControlAboutCaption(bool flag) {
    // Without a bar only its buttons are skipped; the menu items below are still set.
    if (MovieControlView* bar = movieControlBar()) {
        setEnabled(bar->earlyCaptionButton, flag);
        setEnabled(bar->laterCaptionButton, flag);
    }
    setEnabled(*this,
               {"showLaterMenuItem", "showEarlyMenuItem", "positionUpMenuItem", "positionDownMenuItem",
                "anotherDefaultColorMenuItem", "hideCaptionMenuItem"},
               flag);
    // As with the decoding item, flag does not apply here.
    setEnabled(*this, {"changeTextEncodingMenuItem"}, true);
}

void AppController::setEnableControlAboutPlay(bool flag) {
    if (MovieControlView* bar = movieControlBar()) {
        setEnabled(bar->timeSlider, flag);
        setEnabled(bar->fullWindowButton, flag);
    }
    setEnabled(*this, {"forwardMenuItem", "backwardMenuItem", "skipForwardMenuItem", "forwardMoreMenuItem",
                       "backwardMoreMenuItem", "screenshotMenuItem"},
               flag);
    // The view items follow the play state, so callers need no second call for them.
    setEnableViewMenuItems(flag);
}

void AppController::setEnableControlAboutPlayList(bool flag) {
    // With three entries last is 2: entry 0 disables the previous button, entry 2 the next one,
    // and entry 1 leaves both to flag. A single entry disables both.
    const int last = playlistEntryCount() - 1;
    if (MovieControlView* bar = movieControlBar()) {
        setEnabled(bar->prevFileButton, flag && currentEntry().indexPlay != 0);
        setEnabled(bar->nextFileButton, flag && currentEntry().indexPlay != last);
    }
}

// Without a playlist model the count is 0.
int AppController::playlistEntryCount() const { return playlistModel() ? static_cast<int>(playlistModel()->plist1.count()) : 0; }
