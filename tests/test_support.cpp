/*
 * Helpers that find media, write files, count decodable pictures in a child process, and wait
 * without blocking Qt. The three waits share one loop body, up to 10 ms of events and then a 2 ms
 * sleep, so timers and queued calls on this thread keep running. They therefore need the
 * application object to exist.
 */
#include "tests/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <functional>

namespace test_support {

QString mediaPath(const QString& name) {
    return QDir(qEnvironmentVariable("ZEMBRIX_MEDIA_DIR")).filePath(name);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size();
}

int videoPicturesFFmpegDecodes(const QString& path) {
    constexpr int kProbeTimeoutMs = 60000;
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                            "stream=nb_read_frames", "-of", "csv=p=0", path});
    // A missing ffprobe ends up here too, since waitForFinished also returns false when the
    // process could not start.
    if (!probe.waitForFinished(kProbeTimeoutMs) || probe.exitCode() != 0) return -1;
    bool ok = false;
    const int count = probe.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? count : -1;
}

bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    // A timeout of 5000 is raised to 20000, while 30000 stays as it is.
    const int boundMs = std::max(timeoutMs, kLoadedMachineWaitMs);
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so a late event still counts when it arrives in
    // the last round.
    while (!pred()) {
        if (timer.elapsed() > boundMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

bool holdsFor(const std::function<bool()>& holds, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (!holds()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // Covers what the last round of events changed; with ms at 0 it is the only check.
    return holds();
}

void pumpEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

}  // namespace test_support
