// The caption benchmark files, made once per process by captions_make_files.py
// beside this header into a temporary folder that lives until the process ends.
#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

inline const QTemporaryDir& benchmarkFiles() {
    static QTemporaryDir dir;
    static const bool made = [] {
        // Not __FILE__: with a compiler cache's relative paths it names the file from the build folder.
        const QString script = QStringLiteral(ZEMBRIX_BENCH_SOURCE_DIR "/captions_make_files.py");
        return QProcess::execute(QStringLiteral("python3"), {script, dir.path()}) == 0;
    }();
    if (!made) std::fprintf(stderr, "captions_make_files.py failed\n");
    return dir;
}
