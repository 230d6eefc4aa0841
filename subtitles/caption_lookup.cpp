// Finding the caption for a playback time. Called at every caption tick (20 per
// second): the answer is walked to from the previous one, so normal playback
// costs one or two comparisons, and a seek walks only as far as it jumped.
#include "subtitles/my_subtitle.h"

void MySubtitle::resetSortedIdx() {
    fstSortedIdx_ = kNoSortedIdx;
    sndSortedIdx_ = kNoSortedIdx;
}

bool MySubtitle::isUpdatedSortedIdx(qint32& p, qint64 orderIdx, qint32 showtime) const {
    if (!entries_.isValidIndex(orderIdx)) return false;
    const int entry = int(orderIdx);
    const qint32 stored = subtitleDelays().at(entry);
    const qint64 delay = stored == kUnsetDelay ? 0 : stored;
    const std::vector<qint64>& values = subtitleSorteds().at(entry).values;
    const qint32 last = qint32(values.size()) - 1;
    if (last < 0) return false;
    if (p < kNoSortedIdx || p > last) p = kNoSortedIdx;  // a position from another entry's keys
    // A positive delay shows captions earlier.
    const qint64 target = qint64(showtime) + delay;
    const qint64 current = values[std::size_t(p < 0 ? 0 : p)];
    auto moveTo = [&p](qint32 position) {
        const bool changed = p != position;
        p = position;
        return changed;
    };
    if (current == target) return p < 0 ? moveTo(0) : false;
    if (current < target) {
        for (qint32 i = p + 1; i <= last; ++i) {
            if (values[std::size_t(i)] == target) return moveTo(i);
            if (values[std::size_t(i)] > target) return moveTo(i - 1);
        }
        return moveTo(last);
    }
    for (qint32 i = p - 1; i >= 0; --i) {
        if (values[std::size_t(i)] <= target) return moveTo(i);
    }
    p = kNoSortedIdx;
    return true;
}
