// The display-sleep inhibition against a screen-saver service of our own on
// the session bus, and its quiet failure where no service answers.
#include "platform/screensaver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <gtest/gtest.h>
#include <set>

namespace {

// Exercises inhibit and uninhibit over the real session bus, once with nobody owning this name and
// once with a fake service that owns it. The fake records the cookies it hands out, so the test
// can match what the caller got with what the service holds. Both tests skip themselves when the
// bus does not offer the situation they need.
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::set<uint> held;
    QString lastReason;

public slots:
    // Stores the cookie it returns, then moves on: the first call holds and returns 41 and leaves
    // 42 for the next.
    uint Inhibit(const QString&, const QString& reason) {
        lastReason = reason;
        held.insert(next_);
        return next_++;
    }
    // Erasing a cookie that is not held does nothing.
    void UnInhibit(uint cookie) { held.erase(cookie); }

private:
    uint next_ = 41;
};

TEST(ScreenSaverInhibitor, WithoutAServiceNothingIsTakenAndNothingBreaks) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name is looked up only once the bus is known to be connected.
    if (bus.isConnected() && bus.interface()->isServiceRegistered(kService).value())
        GTEST_SKIP() << "a real screen saver answers on this bus";
    EXPECT_FALSE(ScreenSaverInhibitor::inhibit("Zembrix", "NoDisplaySleepAssertion").has_value());
    EXPECT_FALSE(ScreenSaverInhibitor::uninhibit(7));
}

TEST(ScreenSaverInhibitor, TakesAndReleasesAnInhibition) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus (the suite's runner provides one)";
    FakeScreenSaver saver;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                   QDBusConnection::ExportAllSlots));
    // The object is registered before the name, so a caller that finds the name also finds the
    // object behind it.
    if (!bus.registerService(kService)) GTEST_SKIP() << "another screen saver owns the name";

    const std::optional<std::uint32_t> cookie = ScreenSaverInhibitor::inhibit("Zembrix", "NoDisplaySleepAssertion");
    ASSERT_TRUE(cookie.has_value());
    EXPECT_EQ(saver.held, std::set<uint>{*cookie});
    EXPECT_EQ(saver.lastReason, QStringLiteral("NoDisplaySleepAssertion"));
    EXPECT_TRUE(ScreenSaverInhibitor::uninhibit(*cookie));
    EXPECT_TRUE(saver.held.empty());

    bus.unregisterService(kService);
    bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

}  // namespace

#include "screensaver_inhibitor_test.moc"
