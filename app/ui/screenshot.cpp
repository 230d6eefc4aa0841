// The screenshot key: the picture as the movie has it (its own size, no
// captions or messages over it) saved as PNG in the Pictures folder, and the
// path said on screen.
#include "app/ui/app_controller.h"

#include "controller/screenshot_name.h"
#include "controller/ui/native_video_view.h"
#include "platform/localized.h"
#include "window/ui/video_surface.h"
#include "window/ui/window_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

namespace {

// How long the saved-to message stays: long enough to read a path.
constexpr double kScreenshotMessageSeconds = 3.0;

QImage pictureOfMovie(AppController& c) {
    if (c.isNativePlayerLoaded()) {
        return c.playerView ? c.playerView->currentFrameImage() : QImage();
    }
    auto* surface = qobject_cast<VideoSurface*>(c.pictureView);
    return surface ? surface->grabPicture(c.windowController().naturalSize().toSize()) : QImage();
}

}  // namespace

QString AppController::saveScreenshotOfPicture() {
    if (!isAnyMovieLoaded()) return {};
    const QImage picture = pictureOfMovie(*this);
    if (picture.isNull()) {
        qWarning("Screenshot: no picture to save");
        return {};
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qWarning("Screenshot: no Pictures folder can be made");
        return {};
    }
    const QString path = freeScreenshotPath(folder, screenshotBaseName(inspectorTitle, timeSliderValue()),
                                            [](const QString& p) { return QFileInfo::exists(p); });
    if (path.isEmpty() || !picture.save(path, "PNG")) {
        qWarning("Screenshot: cannot write %s", qPrintable(path));
        return {};
    }
    return path;
}

void AppController::clickScreenshotMenu() {
    if (!isAnyMovieLoaded()) return;
    const QString path = saveScreenshotOfPicture();
    showMessageThenHide(path.isEmpty() ? localized(QStringLiteral("SCREENSHOT_FAILED"))
                                         : localized(QStringLiteral("SCREENSHOT_SAVED")).arg(path),
                          kScreenshotMessageSeconds);
}
