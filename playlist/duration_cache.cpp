#include "playlist/duration_cache.h"

#include <QFileInfo>

namespace {
// Files remembered at most; past it the cache starts over rather than growing
// with every folder ever opened.
constexpr qsizetype kMaxRememberedDurations = 20000;
}  // namespace

double DurationCache::durationSecOfMovieFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        ++probeCount_;
        return probe_(path);
    }
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const auto found = entries_.constFind(path);
    if (found != entries_.cend() && found->size == size && found->modified == modified) return found->duration;
    ++probeCount_;
    const double duration = probe_(path);
    if (entries_.size() >= kMaxRememberedDurations) entries_.clear();
    entries_.insert(path, Entry{size, modified, duration});
    return duration;
}
