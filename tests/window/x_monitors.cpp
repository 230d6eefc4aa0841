/*
 * Redefines the RandR monitors of one X screen, so a single display can act as two. split and join
 * each end in XSync, so the server has handled the change when they return. Physical sizes are
 * derived from pixels at 96 dots per inch.
 */
#include "x_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <initializer_list>

namespace window_test {

namespace {

constexpr int kMillimetresPerInchTimes10 = 254;
constexpr int kDotsPerInch = 96;

// Tenths of a millimetre keep this in whole numbers; the result is rounded down: 720 pixels give
// 182880 / 960 = 190.
int millimetres(int pixels) { return pixels * kMillimetresPerInchTimes10 / (10 * kDotsPerInch); }

}  // namespace

XMonitors::XMonitors() : display_(XOpenDisplay(nullptr)) {}

XMonitors::~XMonitors() {
    if (display_) XCloseDisplay(display_);
}

void XMonitors::split(int screenWidth, int screenHeight) {
    // A monitor of our own that takes the output retires the output's automatic one.
    setMonitor("left", 0, screenWidth / 2, screenHeight, true);
    // Starts where the left half ends. This half has no output, since the left one holds it.
    setMonitor("right", screenWidth / 2, screenWidth / 2, screenHeight, false);
    XSync(display_, False);
}

void XMonitors::join() {
    for (const char* name : {"right", "left"}) {
        XRRDeleteMonitor(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False));
    }
    XSync(display_, False);
}

void XMonitors::setMonitor(const char* name, int x, int width, int height, bool withOutput) {
    const Window root = DefaultRootWindow(display_);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root);
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display_, withOutput ? 1 : 0);
    monitor->name = XInternAtom(display_, name, False);
    monitor->x = x;
    monitor->y = 0;
    monitor->width = width;
    monitor->height = height;
    monitor->mwidth = millimetres(width);
    monitor->mheight = millimetres(height);
    monitor->primary = withOutput;
    if (withOutput && resources->noutput > 0) monitor->outputs[0] = resources->outputs[0];
    XRRSetMonitor(display_, root, monitor);
    // The monitor and the resources come from different allocators in Xlib, so each needs its own
    // free call.
    XFree(monitor);
    XRRFreeScreenResources(resources);
}

}  // namespace window_test
