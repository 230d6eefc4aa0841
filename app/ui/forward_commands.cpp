/*
 * Hands command lookups to the command table and the switching of menu items to the menu state
 * object, so that callers need to know only the controller.
 */
#include "app/ui/app_controller.h"

#include "controller/ui/menu_state.h"
#include "platform/ui/command_table.h"

CommandTable& AppController::commands() const { return *commands_; }
// The one tolerant call here: null before the table exists, where commands() would dereference a
// null pointer.
QAction* AppController::menuAction(const QString& name) const { return commands_ ? commands_->action(name) : nullptr; }

void AppController::setEnableViewMenuItems(bool flag) { menuState_->setEnableViewMenuItems(flag); }
void AppController::setEnableMenuItemInFullScreen(bool flag) { menuState_->setEnableMenuItemInFullScreen(flag); }
void AppController::setEnableControlAboutCaption(bool flag) { menuState_->setEnableControlAboutCaption(flag); }
void AppController::setEnableControlAboutPlay(bool flag) { menuState_->setEnableControlAboutPlay(flag); }
void AppController::setEnableControlAboutPlayList(bool flag) { menuState_->setEnableControlAboutPlayList(flag); }
