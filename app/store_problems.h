// Telling the user, once per kind, that settings are not being saved: the
// store's problems become alerts, shown on the main thread at the next turn
// of the event loop so that a write in the middle of an operation never
// stops it with a modal alert.
//
// Thread: tellStoreProblemsWithAlerts on the main thread; the reporter it
// installs may be called from any thread.
#pragma once

#include "platform/alerts.h"
#include "platform/defaults.h"

AlertRequest storeProblemAlert(StoreProblem problem, const QString& databasePath);

void tellStoreProblemsWithAlerts(Defaults& defaults);
