/*
 * Takes and releases screen-saver inhibitions with blocking calls on the session bus. Both
 * operations first go through screenSaverBus, so a missing bus or service ends them before any
 * call to the screen saver is made. The class keeps no state: the caller must hold the cookie from
 * inhibit and hand it to uninhibit.
 */
#include "platform/screensaver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
// A desktop without a screen-saver service must not stall playback.
constexpr int kCallTimeoutMs = 500;

// The screen-saver service, or nothing when the bus or the service is missing
// (asking the bus first avoids D-Bus activation timeouts).
std::optional<QDBusConnection> screenSaverBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusConnectionInterface* registry = bus.interface();
    // If the query itself fails, value() is a default false, so the service counts as missing.
    if (!registry || !registry->isServiceRegistered(kService).value()) return std::nullopt;
    return bus;
}

}  // namespace

std::optional<std::uint32_t> ScreenSaverInhibitor::inhibit(const QString& applicationName, const QString& reason) {
    std::optional<QDBusConnection> bus = screenSaverBus();
    if (!bus) return std::nullopt;
    QDBusInterface screenSaver(kService, kPath, kInterface, *bus);
    screenSaver.setTimeout(kCallTimeoutMs);
    const QDBusReply<uint> reply = screenSaver.call(QStringLiteral("Inhibit"), applicationName, reason);
    // An error, a timeout or an answer of another type all end here. The optional keeps failure
    // apart from a cookie of 0.
    if (!reply.isValid()) return std::nullopt;
    return reply.value();
}

bool ScreenSaverInhibitor::uninhibit(std::uint32_t cookie) {
    std::optional<QDBusConnection> bus = screenSaverBus();
    if (!bus) return false;
    QDBusInterface screenSaver(kService, kPath, kInterface, *bus);
    screenSaver.setTimeout(kCallTimeoutMs);
    const QDBusMessage reply = screenSaver.call(QStringLiteral("UnInhibit"), cookie);
    // UnInhibit returns no value, so the kind of message is the only sign of success; a timeout
    // arrives as an error message.
    return reply.type() == QDBusMessage::ReplyMessage;
}
