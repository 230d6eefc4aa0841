// Saves a window's picture under the build tree's screenshots/ folder, for a
// person to look at (the layout is checked by eye, not by the test).
#pragma once

#include "tests/test_support.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

inline bool saveWindowScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("ZEMBRIX_BINARY_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    window->show();
    window->raise();
    test_support::pumpEvents(300);  // let it be drawn
    return window->grab().save(folder + QLatin1Char('/') + name);
}
