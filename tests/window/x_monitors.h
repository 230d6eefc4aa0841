// The monitors of the X display in DISPLAY: its one screen whole, or split into
// a left and a right half. Qt reports the change as screens added and removed,
// as when a monitor is plugged in or out. (Xlib's macros stay in the .cpp.)
#pragma once

struct _XDisplay;

namespace window_test {

class XMonitors {
public:
    XMonitors();
    ~XMonitors();
    XMonitors(const XMonitors&) = delete;
    XMonitors& operator=(const XMonitors&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    // The left half takes the screen's output (and is the primary screen).
    void split(int screenWidth, int screenHeight);
    // Back to the output's automatic monitor, the screen whole.
    void join();

private:
    void setMonitor(const char* name, int x, int width, int height, bool withOutput);

    ::_XDisplay* display_;
};

}  // namespace window_test
