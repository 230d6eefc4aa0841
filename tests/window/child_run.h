// Runs one test of this test executable again in a child process, with its own
// environment: for what Qt fixes when the application starts (the platform, the
// screens, the display).
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace window_test {

struct ChildRun {
    bool passed = false;
    QByteArray output;  // the child's standard output and error, for the failure message
};

// HOME and the XDG folders (settings store, data, caches) under home.
QProcessEnvironment environmentWithHome(const QString& home);

// `test` is a full test name ("Suite.Name"); `environment` is added to this
// process's own. The child fails unless it runs that one test and it passes.
ChildRun runTestInChild(const QString& test, const QProcessEnvironment& environment);

}  // namespace window_test
