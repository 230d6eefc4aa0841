#include "playlist/duration_cache.h"

#include "platform/main_thread.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QVariantList>
#include <chrono>
#include <cmath>

namespace {
// Files remembered at most; past it the cache starts over rather than growing
// with every folder ever opened.
constexpr qsizetype kMaxRememberedDurations = 20000;
// A stored duration above this (about 115 days) is not a movie's.
constexpr double kMaxPlausibleDurationSec = 1e7;
// The engine's answer for a file it cannot open.
constexpr double kUnplayable = -100.0;
// The worker hands its answers over in groups no longer apart than this, so the
// table fills in steadily without a reload per file.
constexpr qint64 kAnswerGroupMs = 250;
// The longest the fill waits for its start: a load that shows no picture (a
// failure, the native mode) does not hold it back longer.
constexpr qint64 kStartWaitMs = 3000;
// How often the waiting fill asks again.
constexpr auto kStartPollInterval = std::chrono::milliseconds(20);
// Fields of one stored entry.
constexpr qsizetype kRecordFields = 3;

bool isPlausibleDuration(double seconds) {
    return std::isfinite(seconds) && (seconds == kUnplayable || (seconds >= 0.0 && seconds <= kMaxPlausibleDurationSec));
}

}  // namespace

DurationCache::DurationCache(Probe probe) : probe_(std::move(probe)) {}

DurationCache::~DurationCache() { cancelFill(); }

double DurationCache::durationSecOfMovieFile(const QString& path) {
    if (const std::optional<double> known = rememberedDurationSecOfMovieFile(path)) return *known;
    const QFileInfo info(path);
    ++probeCount_;
    const double duration = probe_(path);
    if (info.exists()) remember(path, Entry{info.size(), info.lastModified(), duration});
    return duration;
}

std::optional<double> DurationCache::rememberedDurationSecOfMovieFile(const QString& path) const {
    const auto found = entries_.constFind(path);
    if (found == entries_.cend()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists() || found->size != info.size() || found->modified != info.lastModified()) return std::nullopt;
    return found->duration;
}

void DurationCache::remember(const QString& path, const Entry& entry) {
    if (entries_.size() >= kMaxRememberedDurations && !entries_.contains(path)) entries_.clear();
    entries_.insert(path, entry);
}

void DurationCache::cancelFill() {
    cancelled_->store(true);
    if (worker_.joinable()) worker_.join();
}

void DurationCache::fillInBackground(const QStringList& paths, std::function<bool()> startWhen, Progress progress) {
    cancelFill();
    QStringList unknown;
    for (const QString& path : paths)
        if (!rememberedDurationSecOfMovieFile(path)) unknown.append(path);
    if (unknown.isEmpty()) return;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    fillOver_ = std::make_shared<std::atomic<bool>>(false);
    worker_ = std::thread([this, unknown, startWhen = std::move(startWhen), progress = std::move(progress),
                           cancelled = cancelled_, over = fillOver_] {
        QElapsedTimer sinceHandOver;
        sinceHandOver.start();
        while (startWhen && !startWhen() && !cancelled->load() && sinceHandOver.elapsed() < kStartWaitMs)
            std::this_thread::sleep_for(kStartPollInterval);
        QList<Answer> answers;
        sinceHandOver.restart();
        auto handOver = [&](bool finished) {
            // The cache outlives every posted call that still runs: cancelFill
            // joins this thread, and a call that comes later sees the flag.
            performOnMainThread([this, cancelled, answers, finished, progress] {
                takeAnswers(cancelled, answers, finished, progress);
            }, false);
            answers.clear();
            sinceHandOver.restart();
        };
        for (const QString& path : unknown) {
            if (cancelled->load()) break;
            const QFileInfo info(path);
            if (!info.exists()) continue;
            answers.append(Answer{path, Entry{info.size(), info.lastModified(), probe_(path)}});
            if (sinceHandOver.elapsed() >= kAnswerGroupMs) handOver(false);
        }
        if (!cancelled->load()) handOver(true);
        over->store(true);
    });
}

void DurationCache::takeAnswers(const std::shared_ptr<std::atomic<bool>>& cancelled, const QList<Answer>& answers,
                                bool finished, const Progress& progress) {
    if (cancelled->load()) return;
    for (const Answer& answer : answers) remember(answer.path, answer.entry);
    probeCount_ += answers.size();
    if (progress) progress(finished);
}

QVariantMap DurationCache::record() const {
    QVariantMap stored;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        stored.insert(it.key(), QVariantList{it->size, it->modified.toMSecsSinceEpoch(), it->duration});
    return stored;
}

void DurationCache::restore(const QVariantMap& record) {
    entries_.clear();
    for (auto it = record.cbegin(); it != record.cend() && entries_.size() < kMaxRememberedDurations; ++it) {
        const QVariantList fields = it.value().toList();
        if (it.key().isEmpty() || fields.size() != kRecordFields) continue;
        bool sizeOk = false, timeOk = false, durationOk = false;
        const qint64 size = fields.at(0).toLongLong(&sizeOk);
        const qint64 modifiedMs = fields.at(1).toLongLong(&timeOk);
        const double duration = fields.at(2).toDouble(&durationOk);
        if (!sizeOk || !timeOk || !durationOk || size < 0 || !isPlausibleDuration(duration)) continue;
        entries_.insert(it.key(), Entry{size, QDateTime::fromMSecsSinceEpoch(modifiedMs), duration});
    }
}
