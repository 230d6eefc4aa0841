// Where the three windows (main, inspector, playlist) go at start-up, at quit and
// when screens come and go. Positions are kept per screen set-up: one frame key
// for a single screen ("...Mono"), one for two or more ("...Dual"), plus an
// in-memory copy per window of the last several-screen arrangement of this run.
// These are the placement rules only; the controller reads and moves the windows.
#pragma once

#include "window/saved_frame.h"
#include "window/screen_coordinates.h"

#include <QSizeF>
#include <QString>

enum class WindowRole { Main, Inspector, Playlist };

// The settings key of a window's saved frame for the given number of screens.
QString frameKey(WindowRole role, int screenCount);

// The main window is stored at this size so that the next start opens a tidy window.
inline constexpr double kStoredMainWidth = 960.0;
inline constexpr double kStoredMainHeight = 540.0;
// The inspector is stored as a bare strip of this height, its list collapsed.
inline constexpr double kStoredInspectorHeight = 57.0;
// Distance of the inspector's default place from the visible frame's top-right corner.
inline constexpr double kInspectorCornerInset = 10.0;
// Where a playlist window found off-screen at quit is put back, from the visible origin.
inline constexpr double kPlaylistRescueX = 100.0;
inline constexpr double kPlaylistRescueY = 130.0;

// True when frame reaches past the visible frame on any side.
bool leavesVisibleFrame(const Frame& frame, const Frame& visible);

// A window of the given size 10 points in from the visible frame's top-right corner.
Frame inspectorCornerFrame(QSizeF size, const Frame& visible);

// The 960 x 540 frame the main window is stored at when quitting from `window`.
Frame mainFrameForQuit(const Frame& window, const Frame& visible);
Frame inspectorFrameForQuit(const Frame& inspector, const Frame& visible);
Frame playlistFrameForQuit(const Frame& playlist, const Frame& visible);

// A window of the current size whose left and top edges are those of stored.
Frame topEdgeKeptFrame(const Frame& stored, QSizeF current);

// The saved-frame string a window returns to while a movie plays: the "Mono" key
// with one screen; with several, this run's in-memory copy unless it is unset.
QString sourceFrameWhilePlaying(int screenCount, const QString& monoValue,
                                const QString& dualValue, const QString& memoryCopy);

// What a change of screens asks for.
struct ScreenChangePlan {
    enum class Restore { None, WhilePlaying, AfterRunning };
    bool leaveFullScreen = false;
    Restore restore = Restore::None;
    // Several screens, unchanged in number: record moves and fit an oversized main window.
    bool recordMovesAndFit = false;
};

ScreenChangePlan planScreenChange(int screenCount, int beforeCountScreen, bool isFullScreen,
                                  bool isAutoPlayed);
