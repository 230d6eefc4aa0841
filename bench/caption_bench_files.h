// The caption benchmark files, made once per process by captions_make_files.py
// beside this header into a temporary folder that lives until the process ends.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

inline const QTemporaryDir& benchmarkFiles() {
    static QTemporaryDir dir;
    static const bool made = [] {
        const QString script = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/captions_make_files.py");
        return QProcess::execute(QStringLiteral("python3"), {script, dir.path()}) == 0;
    }();
    if (!made) std::fprintf(stderr, "captions_make_files.py failed\n");
    return dir;
}
