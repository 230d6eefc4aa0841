// The player's entry point: the application loop, the one controller, and the
// orderly shut-down whichever way the user quits.
#include "app/store_problems.h"
#include "app/ui/app_controller.h"
#include "app/ui/message_box_alerts.h"
#include "window/ui/my_window.h"
#include "app/ui/zembrix_app_delegate.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/memory_allocator.h"
#include "platform/notification_center.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    returnLargeBlocksToTheSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zembrix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zembrix"));
    QApplication::setDesktopFileName(QStringLiteral("zembrix"));
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals();

    // Files named on the command line (the file manager's open-with passes them
    // so) go to a player that is already running, when there is one.
    const QStringList paths = absoluteLaunchPaths(QApplication::arguments().mid(1));
    if (!paths.isEmpty() && SingleInstance().handOffToRunningInstance(paths)) return 0;

    ZembrixAppDelegate delegate;
    AppController controller;
    controller.awakeFromNib();
    delegate.window = controller.showWindow;
    Alerts::install(std::make_shared<MessageBoxAlerts>(controller.showWindow));
    tellStoreProblemsWithAlerts(Defaults::standard());

    auto& center = NotificationCenter::defaultCenter();
    QObject::connect(&app, &QApplication::aboutToQuit, [&center] {
        center.post(QStringLiteral("NSApplicationWillTerminateNotification"));
    });
    QTimer::singleShot(0, [&center, &delegate, paths] {
        delegate.applicationDidFinishLaunching();
        center.post(QStringLiteral("NSApplicationDidFinishLaunchingNotification"));
        // Our own launch's files are all known: they open at once, without the
        // wait that gathers a file manager's requests.
        postLaunchFilePaths(paths);
    });
    return app.exec();
}
