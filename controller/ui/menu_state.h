// Which commands and control-bar controls can be used: the groups enabled and
// disabled together as a movie loads and unloads, as captions come and go, as
// the playlist moves and as the window enters and leaves full screen. The
// commands' own state is the command table's; this sets it by group and keeps
// the bar's controls in step with the items they mirror.
//
// Main thread only.
#pragma once

#include <functional>

class CommandTable;
class MovieControlView;

class MenuState {
public:
    struct Needs {
        std::function<MovieControlView*()> controlBar;  // nullptr before the bars exist
        std::function<int()> currentEntry;               // the playing entry's index in the file playlist
        std::function<int()> entryCount;                 // entries of the file playlist
    };

    MenuState(CommandTable& commands, Needs needs);

    void setEnableViewMenuItems(bool flag);
    void setEnableMenuItemInFullScreen(bool flag);
    void setEnableControlAboutCaption(bool flag);
    void setEnableControlAboutPlay(bool flag);
    void setEnableControlAboutPlayList(bool flag);

private:
    CommandTable& commands_;
    Needs needs_;
};
