/*
 * Turns the kept text, or a corner fallback, into a frame fitted first to the ratio, then to the
 * size limits.
 */
#include "window/zoom_target.h"

#include "window/saved_frame.h"

std::optional<Frame> zoomRestoreFrame(const QString& keptFrame, const WindowSizer& sizer) {
    Frame target;
    if (keptFrame.isEmpty() || keptFrame == kUnsavedFrame) {
        const Frame& visible = sizer.visible();
        // y is the bottom edge: with maxY 900 it is 900 - 100 - 360 = 440.
        target = {visible.x + kZoomFallbackInset,
                  visible.maxY() - kZoomFallbackInset - kZoomFallbackHeight, kZoomFallbackWidth,
                  kZoomFallbackHeight};
    } else if (const std::optional<Frame> kept = parseSavedFrame(keptFrame)) {
        target = *kept;
    } else {
        return std::nullopt;
    }
    target = sizer.ratioRect(target);
    // The origin stays, so a height changed here moves the top edge ratioRect kept.
    return makeFrame(target.origin(), sizer.limitedSize(target.size()));
}
