// How the commands that read the store say that what they print is not the
// whole truth: a store that cannot be opened prints the defaults, and one that
// can only be read cannot take what the player would save. Either is said on
// standard error and makes the exit status 1.
#pragma once

#include "platform/defaults.h"
#include "tools/cli_command.h"

inline int exitStatusForStore(const Defaults& defaults) {
    const QList<StoreProblem> problems = defaults.problems();
    if (problems.contains(StoreProblem::Unusable)) {
        printError(QStringLiteral("warning: %1 cannot be opened; these are the defaults").arg(defaults.databasePath()));
        return kCliFailure;
    }
    if (problems.contains(StoreProblem::ReadOnly)) {
        printError(QStringLiteral("warning: %1 is read-only; the player cannot save to it").arg(defaults.databasePath()));
        return kCliFailure;
    }
    return kCliSuccess;
}
