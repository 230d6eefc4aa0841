#include "controller/ui/menu_state.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/value_slider.h"
#include "platform/ui/command_table.h"

#include <QAction>

namespace {

void setEnabled(QWidget* control, bool flag) {
    if (control) control->setEnabled(flag);
}

}  // namespace

MenuState::MenuState(CommandTable& commands, Needs needs) : commands_(commands), needs_(std::move(needs)) {}

void MenuState::setEnableViewMenuItems(bool flag) {
    commands_.setEnabled(CommandGroup::View, flag);
    // Outside the group: the decoding mode can be chosen before any movie loads.
    commands_.action(QStringLiteral("changeDecodingMenuItem"))->setEnabled(true);
}

void MenuState::setEnableMenuItemInFullScreen(bool flag) { commands_.setEnabled(CommandGroup::WindowSize, flag); }

void MenuState::setEnableControlAboutCaption(bool flag) {
    if (MovieControlView* bar = needs_.controlBar()) {
        setEnabled(bar->earlyCaptionButton, flag);
        setEnabled(bar->laterCaptionButton, flag);
    }
    commands_.setEnabled(CommandGroup::Caption, flag);
    // Outside the group: an encoding can be chosen before the captions that need it load.
    commands_.action(QStringLiteral("changeTextEncodingMenuItem"))->setEnabled(true);
}

void MenuState::setEnableControlAboutPlay(bool flag) {
    if (MovieControlView* bar = needs_.controlBar()) {
        setEnabled(bar->timeSlider, flag);
        setEnabled(bar->fullWindowButton, flag);
    }
    commands_.setEnabled(CommandGroup::Play, flag);
    setEnableViewMenuItems(flag);
}

void MenuState::setEnableControlAboutPlayList(bool flag) {
    MovieControlView* bar = needs_.controlBar();
    if (!bar) return;
    const int current = needs_.currentEntry();
    setEnabled(bar->prevFileButton, flag && current != 0);
    setEnabled(bar->nextFileButton, flag && current != needs_.entryCount() - 1);
}
