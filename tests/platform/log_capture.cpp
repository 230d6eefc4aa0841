/*
 * Redirects Qt's log messages into a list for as long as a capture lives; the static handler finds
 * the capture through a file-wide pointer, and a mutex guards the list between logging threads and
 * the reader.
 */
#include "log_capture.h"

namespace {
LogCapture* active = nullptr;
}  // namespace

LogCapture::LogCapture() {
    active = this;
    previous_ = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous_);
    active = nullptr;
}

QStringList LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!active) return;
    std::lock_guard lock(active->mutex_);
    active->lines_.append(message);
}
