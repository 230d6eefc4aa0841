// Collects what the code under test logs through Qt's message handler, so a test
// can say how many lines a failure wrote and what they said.
#pragma once

#include <QStringList>
#include <mutex>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    mutable std::mutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_;
};
