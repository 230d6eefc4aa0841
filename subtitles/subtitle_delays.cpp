// Per-entry caption delays: restoring saved ones (per movie or carried over a
// playlist by kind), changing them, and the saved forms.
#include "subtitles/my_subtitle.h"

#include <algorithm>
#include <limits>

namespace {

// The stored delay as it counts: an unset delay is no delay.
qint64 effectiveDelay(qint32 stored) { return stored == kUnsetDelay ? 0 : stored; }

// Sums are made in 64 bits and held at the limits here, so a delay near the maximum stays there
// instead of wrapping to a negative one.
qint32 saturated(qint64 value) {
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

}  // namespace

// The map's first key decides the form of all its keys. In playlist form, keys that shorten to the
// same kind overwrite each other and the last in key order counts. Entries without a saved value
// keep the delay they have.
void MySubtitle::setDelays(const QVariantMap& saved) {
    if (saved.isEmpty()) return;
    const bool playlistForm = saved.firstKey().startsWith(kPlaylistKeyPrefix);
    QVariantMap byKey;
    if (playlistForm) {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            byKey.insert(stringFromLastFourComponentsInFullKey(it.key()), it.value());
    } else {
        byKey = saved;
    }
    for (int i = 0; i < count(); ++i) {
        const QString key = playlistForm ? stringFromLastFourComponentsInFullKey(fullKey(i)) : fullKey(i);
        const auto found = byKey.constFind(key);
        if (found != byKey.cend()) entries_.setDelay(i, saturated(found.value().toLongLong()));
    }
}

// Moves both chosen entries by the same amount. An unset delay is taken as 0 first: adding 500 to
// it gives 500, not -99999500.
void MySubtitle::delayPlus(qint32 milliseconds) {
    for (qint64 entry : {fstOrderIdx_, sndOrderIdx_}) {
        if (!entries_.isValidIndex(entry)) continue;
        const int i = int(entry);
        entries_.setDelay(i, saturated(effectiveDelay(subtitleDelays().at(i)) + milliseconds));
    }
}

qint32 MySubtitle::fstDelay() const {
    return entries_.isValidIndex(fstOrderIdx_) ? subtitleDelays().at(int(fstOrderIdx_)) : kUnsetDelay;
}

qint32 MySubtitle::sndDelay() const {
    return entries_.isValidIndex(sndOrderIdx_) ? subtitleDelays().at(int(sndOrderIdx_)) : kNoSndDelay;
}

// Unset delays are saved as they are stored, so restoring them leaves those entries unset.
QVariantMap MySubtitle::reOpenDelayDic() const {
    QVariantMap saved;
    for (int i = 0; i < count(); ++i) saved.insert(fullKey(i), subtitleDelays().at(i));
    return saved;
}

QVariantMap MySubtitle::cofDicFromReOpenDelayDic(const QVariantMap& saved) {
    QVariantMap prefixed;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) prefixed.insert(kPlaylistKeyPrefix + it.key(), it.value());
    return prefixed;
}
