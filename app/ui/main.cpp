// The player's entry point: the application loop, the one controller, and the
// orderly shut-down whichever way the user quits.
#include "app/ui/app_controller.h"
#include "app/ui/message_box_alerts.h"
#include "app/ui/my_window.h"
#include "app/ui/zembrix_app_delegate.h"
#include "platform/alerts.h"
#include "platform/notification_center.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zembrix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zembrix"));
    QApplication::setDesktopFileName(QStringLiteral("zembrix"));
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals();

    ZembrixAppDelegate delegate;
    AppController controller;
    controller.awakeFromNib();
    delegate.window = controller.showWindow;
    Alerts::install(std::make_shared<MessageBoxAlerts>(controller.showWindow));

    auto& center = NotificationCenter::defaultCenter();
    QObject::connect(&app, &QApplication::aboutToQuit, [&center] {
        center.post(QStringLiteral("NSApplicationWillTerminateNotification"));
    });
    QTimer::singleShot(0, [&center, &delegate] {
        delegate.applicationDidFinishLaunching();
        center.post(QStringLiteral("NSApplicationDidFinishLaunchingNotification"));
    });
    return app.exec();
}
