/*
 * Turns a store problem into a localized alert and installs the reporter that queues it for
 * display.
 */
#include "app/store_problems.h"

#include "platform/localized.h"

#include <QCoreApplication>
#include <QTimer>

AlertRequest storeProblemAlert(StoreProblem problem, const QString& databasePath) {
    // WriteFailed keeps this general text; the other three kinds replace it.
    const char* key = "STOREFAILEDCONT";
    switch (problem) {
    case StoreProblem::ReadOnly: key = "STOREREADONLYCONT"; break;
    case StoreProblem::Unusable: key = "STOREUNUSABLECONT"; break;
    case StoreProblem::Full: key = "STOREFULLCONT"; break;
    case StoreProblem::WriteFailed: break;
    }
    return {localized(QStringLiteral("STORENOTSAVED")), localized(QString::fromLatin1(key)).arg(databasePath), {}};
}

void tellStoreProblemsWithAlerts(Defaults& defaults) {
    const QString path = defaults.databasePath();
    defaults.setProblemReporter([path](StoreProblem problem) {
        // The alert is composed here, on the reporting thread; passing the application as context
        // makes the display run on the application's thread.
        QTimer::singleShot(0, QCoreApplication::instance(), [request = storeProblemAlert(problem, path)] {
            Alerts::show(request);
        });
    });
}
