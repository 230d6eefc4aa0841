// Real input on the X display in DISPLAY, through the XTest extension: the
// server moves its pointer and presses its buttons and keys as a user's devices
// would, so the window manager and Qt's own event handling see them as such.
// A light window manager (openbox) runs on the display while a test needs its
// moves and focus. (Xlib's macros stay in the .cpp.)
#pragma once

#include <QPoint>
#include <QProcess>

struct _XDisplay;

namespace window_test {

class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    void moveTo(QPoint global);
    // 1 left, 4 wheel up, 5 wheel down (X's button numbers).
    void press(int button);
    void release(int button);
    void click(int button);
    // The pointer moved in even steps from where it is to `to`, the left button held.
    void dragTo(QPoint from, QPoint to, int steps);
    // keysym: X's key symbol (XK_Escape, XK_s, ...); shift: with Shift held.
    void key(unsigned long keysym, bool shift = false);
    // True once a window manager has announced itself on the display.
    bool hasWindowManager() const;

private:
    void flush();
    ::_XDisplay* display_;
};

// An openbox of the test's own on the display, stopped with the object.
class WindowManager {
public:
    // waitMs: how long to wait for it to take the display.
    explicit WindowManager(const XInput& input, int waitMs = 10000);
    ~WindowManager();
    bool isRunning() const { return running_; }

private:
    QProcess process_;
    bool running_ = false;
};

}  // namespace window_test
