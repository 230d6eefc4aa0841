/*
 * Plays pointer and key events into the X server and runs a window manager beside the test. Each
 * pointer or key method queues its fake events and then calls flush, which waits for the server
 * and lets the application's event loop run, so the effects can be checked after the call returns.
 * The connection is this object's own, separate from Qt's.
 */
#include "x_input.h"

#include "tests/test_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace window_test {

namespace {
// A pause between the steps of a drag, so that each step is its own motion event.
constexpr int kDragStepPauseMs = 15;
}  // namespace

// A null name means the display in DISPLAY. On failure display_ stays null, so isOpen() has to be
// asked before events are sent.
XInput::XInput() : display_(XOpenDisplay(nullptr)) {}

XInput::~XInput() {
    if (display_) XCloseDisplay(display_);
}

// XSync returns once the server has handled the requests; pumping then gives Qt time to receive
// the resulting events.
void XInput::flush() {
    XSync(display_, False);
    test_support::pumpEvents(kDragStepPauseMs);
}

void XInput::moveTo(QPoint global) {
    XTestFakeMotionEvent(display_, -1, global.x(), global.y(), CurrentTime);
    flush();
}

void XInput::press(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    flush();
}

void XInput::release(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    flush();
}

void XInput::click(int button) {
    press(button);
    release(button);
}

// Multiplying before dividing keeps the rounding from adding up, so the last step lands exactly on
// `to`: 100 pixels in 3 steps go to 33, 67 and 100.
void XInput::dragTo(QPoint from, QPoint to, int steps) {
    moveTo(from);
    press(1);
    for (int step = 1; step <= steps; ++step) {
        moveTo(from + (to - from) * step / steps);
    }
    release(1);
}

// Shift has to go down before the key and come up after it, or the key would arrive unshifted.
void XInput::key(unsigned long keysym, bool shift) {
    const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
    flush();
}

bool XInput::hasWindowManager() const {
    // True means the atom is not created here: None tells that no client has used the name yet.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // A missing property also returns Success, so the count of one is what proves the
    // announcement.
    const bool found = status == Success && count == 1;
    if (data) XFree(data);
    return found;
}

WindowManager::WindowManager(const XInput& input, int waitMs) {
    process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // A started process does not yet manage windows, hence the second wait for its announcement on
    // the display.
    running_ = process_.waitForStarted() &&
               test_support::waitUntil([&input] { return input.hasWindowManager(); }, waitMs);
}

WindowManager::~WindowManager() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished()) process_.kill();
}

}  // namespace window_test
