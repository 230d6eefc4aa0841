/*
 * Compares the comm text of every entry in /proc/self/task with the main thread's.
 */
#include "tools/thread_census.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <unistd.h>

namespace {

QByteArray threadName(const QString& commPath) {
    QFile comm(commPath);
    // A thread can end between the listing and this read; its empty name then differs from a
    // non-empty process name and is not counted.
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return comm.readAll().trimmed();
}

}  // namespace

int unnamedThreadCount() {
    const QString mainTask = QString::number(getpid());
    const QByteArray processName = threadName(QStringLiteral("/proc/self/task/%1/comm").arg(mainTask));
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == mainTask) continue;
        if (threadName(tasks.filePath(task + QStringLiteral("/comm"))) == processName) ++count;
    }
    return count;
}
