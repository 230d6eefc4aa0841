// Keeping the display awake while a movie plays: the freedesktop screen-saver
// inhibition over the session bus (org.freedesktop.ScreenSaver Inhibit and
// UnInhibit), which desktop environments honour for both the screen saver and
// display power management. Without a session bus (a bare X server, CI) every
// call fails quietly and the player simply does not inhibit.
//
// Thread: main thread. The calls are synchronous and short; the bus answers
// locally.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class ScreenSaverInhibitor {
public:
    // The cookie of a new inhibition, or nothing when it could not be taken.
    static std::optional<std::uint32_t> inhibit(const QString& applicationName, const QString& reason);
    // Ends the inhibition of that cookie; false when the bus refused or is absent.
    static bool uninhibit(std::uint32_t cookie);
};
