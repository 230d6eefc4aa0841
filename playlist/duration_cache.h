// Remembered durations of playlist files, and their background fill.
//
// Every load refreshes the duration text of every entry; opening each file with
// the engine each time would make a change of entry in a folder of a thousand
// files cost a thousand opens, and opening them before the first picture made
// a large folder wait seconds before anything played. A file's duration is kept
// by its path, size and modification time, in memory and in the store, so only
// new or changed files are opened again; those are opened on a worker thread
// once the first picture is up, and the texts fill in as the answers come.
//
// Threads: every member is called on the main thread. The worker only calls the
// probe and posts its answers to the main thread; a posted answer that arrives
// after its fill was cancelled (or the cache destroyed) is dropped.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// The store's record of remembered durations.
inline const QString kDurationRecordKey = QStringLiteral("QRWDurationData");

class DurationCache {
public:
    using Probe = std::function<double(const QString& path)>;
    // Runs on the main thread after each group of answers, and once more with
    // finished set when the fill is over.
    using Progress = std::function<void(bool finished)>;

    explicit DurationCache(Probe probe);
    ~DurationCache();
    DurationCache(const DurationCache&) = delete;
    DurationCache& operator=(const DurationCache&) = delete;

    // The probe's answer for the file as it is now (-100.0 for an unplayable
    // file is remembered too); a file that cannot be examined is probed afresh.
    double durationSecOfMovieFile(const QString& path);
    // The remembered answer for the file as it is now; none when it would take a probe.
    std::optional<double> rememberedDurationSecOfMovieFile(const QString& path) const;

    // Probes, on a worker thread, the paths whose answer is not remembered, once
    // startWhen answers yes (asked on the worker thread; a short wait at most);
    // a fill already running is cancelled first.
    void fillInBackground(const QStringList& paths, std::function<bool()> startWhen, Progress progress);
    void cancelFill();
    bool isFilling() const { return worker_.joinable() && !fillOver_->load(); }

    // The remembered answers as a store record ({path: [size, modified ms, seconds]}),
    // and back; a record entry that is not well formed is skipped.
    QVariantMap record() const;
    void restore(const QVariantMap& record);

    qsizetype probeCount() const { return probeCount_; }
    qsizetype count() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        double duration = 0.0;
    };
    struct Answer {
        QString path;
        Entry entry;
    };

    void remember(const QString& path, const Entry& entry);
    void takeAnswers(const std::shared_ptr<std::atomic<bool>>& cancelled, const QList<Answer>& answers,
                     bool finished, const Progress& progress);

    Probe probe_;
    QHash<QString, Entry> entries_;
    qsizetype probeCount_ = 0;
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> fillOver_ = std::make_shared<std::atomic<bool>>(true);
};
