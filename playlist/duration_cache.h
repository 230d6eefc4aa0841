// Remembered durations of playlist files.
//
// Every load refreshes the duration text of every entry; opening each file with
// the engine each time would make a change of entry in a folder of a thousand
// files cost a thousand opens. A file's duration is kept by its path, size and
// modification time, so only new or changed files are opened again.
//
// Thread: main thread.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

class DurationCache {
public:
    using Probe = std::function<double(const QString& path)>;

    explicit DurationCache(Probe probe) : probe_(std::move(probe)) {}

    // The probe's answer for the file as it is now (-100.0 for an unplayable
    // file is remembered too); a file that cannot be examined is probed afresh.
    double durationSecOfMovieFile(const QString& path);

    qsizetype probeCount() const { return probeCount_; }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        double duration = 0.0;
    };

    Probe probe_;
    QHash<QString, Entry> entries_;
    qsizetype probeCount_ = 0;
};
