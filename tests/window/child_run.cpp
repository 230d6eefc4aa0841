/*
 * Starts this same executable again with a filter for one test, then judges the run by its exit
 * state and its printed summary.
 */
#include "child_run.h"

#include <QCoreApplication>
#include <QProcess>

namespace window_test {

namespace {

constexpr int kChildTimeoutMs = 120000;  // a few starts and quits of the player, on a slow machine

}  // namespace

QProcessEnvironment environmentWithHome(const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return env;
}

ChildRun runTestInChild(const QString& test, const QProcessEnvironment& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Comes after the inherited variables, so a name present in both takes the caller's value.
    env.insert(environment);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    ChildRun run;
    if (!child.waitForFinished(kChildTimeoutMs)) {
        child.kill();
        // Waits for the kill to take effect, so the output and exit status read below are final.
        child.waitForFinished();
        run.output = "the child did not finish in time\n";
    }
    run.output += child.readAll();
    // Exit code 0 alone is not enough: a filter that matches no test also exits with 0, but its
    // summary does not say 1 test passed.
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                 run.output.contains("[  PASSED  ] 1 test.");
    return run;
}

}  // namespace window_test
