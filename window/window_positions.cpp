/*
 * Computes window frames, settings keys and screen-change plans from the values passed in, without
 * reading or moving a window. The quit rules share one pattern: a frame that leaves the visible
 * area is replaced by a default place, and otherwise its position is kept or adjusted to the
 * stored size. Y grows upwards here, so maxY() is a window's top edge, and keeping that edge while
 * the height changes means moving y.
 */
#include "window/window_positions.h"

#include "window/window_sizer.h"

namespace {

QString roleKeyPrefix(WindowRole role) {
    switch (role) {
    case WindowRole::Main:
        return QStringLiteral("MainWindowFrame");
    case WindowRole::Inspector:
        return QStringLiteral("InspectorWindowFrame");
    case WindowRole::Playlist:
        return QStringLiteral("PlaylistWindowFrame");
    }
    // Reached only by a value outside the enumerators; the key then has no role prefix.
    return {};
}

// Screen-change rules only need the containment test, which uses no ratio.
constexpr double kAnyRatio = 1.0;

}  // namespace

QString frameKey(WindowRole role, int screenCount) {
    // Three or more screens share the Dual key with two.
    return roleKeyPrefix(role) + (screenCount > 1 ? QStringLiteral("Dual") : QStringLiteral("Mono"));
}

bool leavesVisibleFrame(const Frame& frame, const Frame& visible) {
    return !WindowSizer(kAnyRatio, visible).visibleOrigin(frame).unchanged;
}

// In a visible frame of 1920 x 1080 at 0, 0, a 300 x 57 inspector lands at x 1610, y 1013.
Frame inspectorCornerFrame(QSizeF size, const Frame& visible) {
    return {visible.maxX() - size.width() - kInspectorCornerInset,
            visible.maxY() - size.height() - kInspectorCornerInset, size.width(), size.height()};
}

Frame mainFrameForQuit(const Frame& window, const Frame& visible) {
    const float x = static_cast<float>(window.x);
    const float y = static_cast<float>(window.y);
    const float w = static_cast<float>(window.width);
    const float h = static_cast<float>(window.height);
    const Frame centred{visible.x + (visible.width - kStoredMainWidth) * 0.5,
                        visible.y + (visible.height - kStoredMainHeight) * 0.5, kStoredMainWidth,
                        kStoredMainHeight};
    if (leavesVisibleFrame(window, visible)) {
        return centred;
    }
    // A 640 x 360 window at 100, 200 is stored at 100, 20, its top edge still at 560. One of 1200
    // x 700 at 100, 100 is stored at 220, 180, about the same centre.
    Frame stored{0.0, 0.0, kStoredMainWidth, kStoredMainHeight};
    if (w < kStoredMainWidth || h < kStoredMainHeight) {
        stored.x = x;  // a small window keeps its top-left corner
        stored.y = y + h - kStoredMainHeight;
    } else {
        stored.x = x + (w - kStoredMainWidth) * 0.5;  // a large one shrinks about its centre
        stored.y = y + (h - kStoredMainHeight) * 0.5;
    }
    // Growing a small window to the stored size can push it out again: with its top edge at 460, y
    // becomes -80, so in a visible frame starting at 0 the centred frame is used.
    return leavesVisibleFrame(stored, visible) ? centred : stored;
}

Frame inspectorFrameForQuit(const Frame& inspector, const Frame& visible) {
    if (leavesVisibleFrame(inspector, visible)) {
        return inspectorCornerFrame({inspector.width, kStoredInspectorHeight}, visible);
    }
    // The height shrinks to the strip while the top edge stays where it was.
    return {inspector.x, inspector.maxY() - kStoredInspectorHeight, inspector.width,
            kStoredInspectorHeight};
}

Frame playlistFrameForQuit(const Frame& playlist, const Frame& visible) {
    if (leavesVisibleFrame(playlist, visible)) {
        return {visible.x + kPlaylistRescueX, visible.y + kPlaylistRescueY, playlist.width,
                playlist.height};
    }
    return playlist;
}

Frame topEdgeKeptFrame(const Frame& stored, QSizeF current) {
    return {stored.x, stored.maxY() - current.height(), current.width(), current.height()};
}

QString sourceFrameWhilePlaying(int screenCount, const QString& monoValue,
                                const QString& dualValue, const QString& memoryCopy) {
    if (screenCount <= 1) {
        return monoValue;
    }
    // The unsaved marker means no arrangement with several screens has been kept in this run, so
    // the stored value is used.
    return memoryCopy == kUnsavedFrame ? dualValue : memoryCopy;
}

ScreenChangePlan planScreenChange(int screenCount, int beforeCountScreen, bool isFullScreen,
                                  bool isAutoPlayed) {
    ScreenChangePlan plan;
    // A changed count asks for windows to be restored, and an unchanged count of two or more asks
    // for recording and fitting. An unchanged single screen leaves the plan at its defaults, which
    // ask for nothing.
    if (screenCount != beforeCountScreen) {
        plan.leaveFullScreen = isFullScreen;
        plan.restore = isAutoPlayed ? ScreenChangePlan::Restore::WhilePlaying
                                    : ScreenChangePlan::Restore::AfterRunning;
    } else if (screenCount >= 2) {
        plan.recordMovesAndFit = true;
    }
    return plan;
}
