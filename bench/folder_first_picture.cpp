// From launch to the first picture when a 1,000-file folder, or one episode of
// it ("--episode"), is opened: the controller is made and started, the path is dropped on it,
// and the clock stops when the engine reports its first picture drawn. Run
// twice on one configuration: the first launch lets the durations fill in and
// reach the store, which the second launch finds.
// Prints one JSON object. Run under Xvfb (the picture is an OpenGL widget).
#include "app/ui/app_controller.h"
#include "playlist/duration_cache.h"
#include "playlist/ui/playlist_controller.h"
#include "engine/my_caopengl_layer.h"
#include "platform/notification_center.h"
#include "playlist/duration_cache.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kEntries = 1000;              // files in the folder
constexpr int kLaunches = 2;                // a fresh configuration, then the same one again
constexpr qint64 kGiveUpMs = 120000;        // a launch that shows nothing for this long failed

bool makeFolder(const QString& folder, const QString& clip) {
    const int made = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=10:duration=3", "-f",
         "lavfi", "-i", "sine=duration=3", "-c:v", "libx264", "-c:a", "aac", "-shortest", clip});
    if (made != 0 || !QDir().mkpath(folder)) return false;
    for (int i = 1; i <= kEntries; ++i) {
        const QString name = folder + QStringLiteral("/Show Ep %1.mkv").arg(i, 4, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(clip).constData(), QFile::encodeName(name).constData()) != 0) return false;
    }
    return true;
}

// Milliseconds from the controller's creation to the first picture; -1 when none came.
qint64 launchToFirstPicture(const QString& episode) {
    QElapsedTimer clock;
    clock.start();
    AppController controller;
    controller.awakeFromNib();
    NotificationCenter::defaultCenter().post(QStringLiteral("MYDraggedFilePaths"), nullptr,
                                             {{QStringLiteral("filePaths"), QStringList{episode}}});
    qint64 shown = -1;
    while (clock.elapsed() < kGiveUpMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (controller.myGLLayer->playbackStatistics().openToFirstPictureMs >= 0.0) {
            shown = clock.elapsed();
            break;
        }
    }
    while (controller.playlist()->durationCache().isFilling() && clock.elapsed() < kGiveUpMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();  // the last answers and the store write
    controller.cleanBeforeLoading();
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    if (qEnvironmentVariableIsEmpty("ZEMBRIX_AUDIO")) qputenv("ZEMBRIX_AUDIO", "headless");
    QApplication app(argc, argv);
    const QString folder = scratch.filePath(QStringLiteral("Series"));
    if (!makeFolder(folder, scratch.filePath(QStringLiteral("clip.mkv")))) {
        std::fprintf(stderr, "could not make the folder\n");
        return 1;
    }
    const bool episode = QCoreApplication::arguments().contains(QStringLiteral("--episode"));
    const QString opened = episode ? folder + QStringLiteral("/Show Ep 0001.mkv") : folder;
    QJsonArray launches;
    for (int i = 0; i < kLaunches; ++i) launches.append(launchToFirstPicture(opened));
    const QJsonObject report{{QStringLiteral("entries"), kEntries},
                             {QStringLiteral("opened"), episode ? QStringLiteral("episode") : QStringLiteral("folder")},
                             {QStringLiteral("launchToFirstPictureMs"), launches}};
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    return 0;
}
