/*
 * Implements the parallel arrays of the file playlist and the exchange of values between them and
 * the current entry. An EntryRecord carries the five per-file values in both directions:
 * takeCurrentEntryAt copies them out of the arrays, storeCurrentEntryAt puts them back. Changes to
 * the current entry therefore reach the arrays only through a store. The index arguments are not
 * checked and must be valid.
 */
#include "playlist/playlist_model.h"

EntryRecord PlayListArrays::recordAt(qsizetype index) const {
    return EntryRecord{playTime_.at(index), playAudio_.at(index), playSubtitle_.at(index),
                       playDelay_.at(index), playDone_.at(index)};
}

void PlayListArrays::cleanAndAllocPlayBeforeRestoring() {
    *this = PlayListArrays();
    // The assignment above resets the flag as well, so it has to be set again.
    exists_ = true;
}

void PlayListArrays::append(const QUrl& url, const EntryRecord& record) {
    insert(count(), url, record);
}

void PlayListArrays::insert(qsizetype index, const QUrl& url, const EntryRecord& record) {
    exists_ = true;
    // Compared before playList_ grows. Two empty lists count as aligned, so entries appended after
    // a clean each get a size text; with 3 entries and no sizes, none is added.
    const bool sizesAligned = playSize_.size() == playList_.size();
    playList_.insert(index, url);
    playTime_.insert(index, record.time);
    playAudio_.insert(index, record.audio);
    playSubtitle_.insert(index, record.subtitle);
    playDelay_.insert(index, record.delay);
    playDone_.insert(index, record.done);
    // Sizes are refilled before the next load; until then an aligned list stays
    // aligned, the new entry showing no duration yet.
    if (sizesAligned) playSize_.insert(index, QStringLiteral(" "));
}

void PlayListArrays::removeAt(qsizetype index) {
    playList_.removeAt(index);
    playTime_.removeAt(index);
    playAudio_.removeAt(index);
    playSubtitle_.removeAt(index);
    playDelay_.removeAt(index);
    playDone_.removeAt(index);
    // playList_ is already one shorter here: 5 entries with 5 sizes now compare as 5 == 4 + 1.
    // Sizes that did not match before stay untouched.
    if (playSize_.size() == playList_.size() + 1) playSize_.removeAt(index);
}

void PlayListArrays::move(qsizetype from, qsizetype to) {
    playList_.move(from, to);
    playTime_.move(from, to);
    playAudio_.move(from, to);
    playSubtitle_.move(from, to);
    playDelay_.move(from, to);
    playDone_.move(from, to);
    // A move keeps the counts, so they can be compared directly.
    if (playSize_.size() == playList_.size()) playSize_.move(from, to);
}

void PlayListArrays::setRecordAt(qsizetype index, const EntryRecord& record) {
    playTime_[index] = record.time;
    playAudio_[index] = record.audio;
    playSubtitle_[index] = record.subtitle;
    playDelay_[index] = record.delay;
    playDone_[index] = record.done;
}

void PlayListArrays::setDoneAt(qsizetype index, bool done) { playDone_[index] = done; }

void PlayListArrays::setPlaySize(const QStringList& sizes) { playSize_ = sizes; }

EntryRecord CurrentEntry::record() const {
    return EntryRecord{reOpenCTimeSec, reOpenAudioIdx, reOpenSubtitleIdxs, reOpenDelayDic, reOpenDone};
}

void CurrentEntry::setRecord(const EntryRecord& record) {
    reOpenCTimeSec = record.time;
    reOpenAudioIdx = record.audio;
    reOpenSubtitleIdxs = record.subtitle;
    reOpenDelayDic = record.delay;
    reOpenDone = record.done;
}

void PlaylistModel::takeCurrentEntryAt(qsizetype index) {
    current.indexPlay = static_cast<qint32>(index);
    current.reOpenURL = plist1.playList().at(index);
    current.setRecord(plist1.recordAt(index));
}

// Writes to the given index, not to indexPlay, and does not compare reOpenURL with the entry
// there; the caller must pass the right position.
void PlaylistModel::storeCurrentEntryAt(qsizetype index) {
    plist1.setRecordAt(index, current.record());
}

bool thisURLsHaveURL(const QList<QUrl>& urls, const QUrl& url) {
    // Only paths count here, unlike PlayListArrays::indexOf, so URLs that differ in scheme alone
    // are taken as the same file.
    const QString path = url.path();
    for (const QUrl& element : urls)
        if (element.path() == path) return true;
    return false;
}

bool appendUniqueByPath(QList<QUrl>& urls, const QUrl& url) {
    if (thisURLsHaveURL(urls, url)) return false;
    urls.append(url);
    return true;
}

QVariantMap variantMapOfDelays(const CaptionDelays& delays) {
    QVariantMap map;
    for (auto it = delays.cbegin(); it != delays.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

CaptionDelays delaysOfVariantMap(const QVariantMap& map) {
    CaptionDelays delays;
    // A value that cannot be converted to a number becomes a delay of 0.
    for (auto it = map.cbegin(); it != map.cend(); ++it) delays.insert(it.key(), it.value().toInt());
    return delays;
}
