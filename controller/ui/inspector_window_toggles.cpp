// Opening and closing the inspector from its menu item. Its open state is
// stored, so the next start shows it again; closing it for any reason (the
// menu item, the window's own close button) stores it, except while the
// application quits and closes every window.
#include "controller/ui/inspector.h"

#include "platform/defaults.h"
#include "platform/localized.h"

#include <QAction>
#include <QWidget>

void Inspector::storeOpenState(bool open) {
    if (QAction* action = needs_.menuAction(QStringLiteral("showInspectorMenuItem")))
        action->setText(localized(open ? QStringLiteral("HIDE_INSPECTOR") : QStringLiteral("SHOW_INSPECTOR")));
    Defaults::standard().setObject(open, QStringLiteral("IsShowInspector"));
    isInspectorOpened_ = open;
    emit openStateChanged(open);
}

void Inspector::clickShowInspectorMenu(QAction*) {
    if (window_.isVisible()) {
        window_.close();  // willCloseInspector follows from the close
        return;
    }
    showInspector();
    updateStatisticsLine();
}

void Inspector::showInspector() {
    window_.show();
    storeOpenState(true);
}

void Inspector::willCloseInspector() {
    if (needs_.isTerminating()) return;
    storeOpenState(false);
}
