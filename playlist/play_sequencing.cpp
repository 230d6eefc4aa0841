/*
 * Moves playback from one playlist entry to another and keeps the duration texts that help to
 * choose the entry. The steps of a change share model.current, so their order matters: indexPlay
 * is clamped before it is used to read the arrays, the old entry is written back and remembered
 * while current still holds it, and only then does enterEntryAtIndexPlay overwrite current. The
 * duration texts double as markers, and the search for a neighbouring entry reads them to pass
 * over unplayable streams.
 */
#include "playlist/play_sequencing.h"

#include "playlist/library_services.h"
#include "playlist/series_rule.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Blu-ray streams live under this path; unplayable ones are skipped.
const QString kStreamFolderMarker = QStringLiteral("/BDMV/STREAM");

bool isUnplayableStream(const PlayListArrays& plist1, qsizetype index) {
    // An index beyond the end of playSize has no text yet and counts as playable.
    return index < plist1.playSize().size() && plist1.playSize().at(index) == kUnplayableFileSize;
}

bool isStreamEntry(const PlayListArrays& plist1, qsizetype index) {
    return plist1.playList().at(index).path().contains(kStreamFolderMarker, Qt::CaseInsensitive);
}

}  // namespace

bool clampIndexPlayBeforeEntering(PlaylistModel& model) {
    qint32& indexPlay = model.current.indexPlay;
    if (indexPlay == -1) {
        indexPlay = 0;
        return false;
    }
    // The cast to unsigned turns a negative index into a huge number, so one comparison catches
    // both ends: with 5 entries, -3 and 7 both become 4. Only -1, handled above, goes to the first
    // entry.
    if (static_cast<quint64>(static_cast<qint64>(indexPlay)) >= static_cast<quint64>(model.plist1.count())) {
        indexPlay = static_cast<qint32>(model.plist1.count() - 1);
        return false;
    }
    return true;
}

void closeEntryBeingLeft(PlaylistModel& model, const std::optional<double>& loadedPosition) {
    CurrentEntry& current = model.current;
    if (!current.reOpenURL) {
        // No entry was current before, so the one at indexPlay becomes current and there is
        // nothing to write back. The index must already be in range for at().
        current.reOpenURL = model.plist1.playList().at(current.indexPlay);
        return;
    }
    if (!loadedPosition) return;
    // An entry whose resume time is still unset is closed at 0.0 and not at the loaded position.
    current.reOpenCTimeSec = current.reOpenCTimeSec == kUnsetResumeTime ? 0.0 : *loadedPosition;
    const qsizetype left = model.plist1.indexOf(*current.reOpenURL);
    // The entry may no longer be in the playlist, and then there is no place to store it.
    if (left >= 0) model.storeCurrentEntryAt(left);
}

// Copies the values out, because enterEntryAtIndexPlay replaces model.current before it uses them.
LeftEntry rememberEntryBeingLeft(const PlaylistModel& model) {
    LeftEntry left;
    if (model.current.reOpenURL) left.index = model.plist1.indexOf(*model.current.reOpenURL);
    left.audio = model.current.reOpenAudioIdx;
    left.subtitle = model.current.reOpenSubtitleIdxs;
    left.delay = model.current.reOpenDelayDic;
    return left;
}

void enterEntryAtIndexPlay(PlaylistModel& model, const LeftEntry& left, const CarryOverForms& forms) {
    const qint32 index = model.current.indexPlay;
    model.takeCurrentEntryAt(index);
    CurrentEntry& entered = model.current;
    // Settings carry over only on a move forward within one series, into an entry not marked done:
    // from 3 to 4 or 6, but not to 3 or 2. The tests before isSeries also keep a negative
    // left.index away from at().
    const bool carries = left.index >= 0 && !entered.reOpenDone && left.index + 1 <= index &&
                         isSeries(model.plist1.playList().at(index), model.plist1.playList().at(left.index));
    if (!carries) return;
    // Each setting is filled in only where the entered entry has none, so a choice stored for that
    // entry wins. The forms are tested because calling an empty std::function throws.
    if (entered.reOpenAudioIdx == kNoAudioTrack) entered.reOpenAudioIdx = left.audio;
    if (entered.reOpenSubtitleIdxs.isEmpty() && forms.cofIdxsFromReOpenSubtitleIdxs)
        entered.reOpenSubtitleIdxs = forms.cofIdxsFromReOpenSubtitleIdxs(left.subtitle);
    if (entered.reOpenDelayDic.isEmpty() && forms.cofDicFromReOpenDelayDic)
        entered.reOpenDelayDic = forms.cofDicFromReOpenDelayDic(left.delay);
}

std::optional<qint32> nextEntryIndex(const PlayListArrays& plist1, qint32 indexPlay) {
    if (!plist1.exists() || indexPlay < 0 || indexPlay + 1 >= plist1.count()) return std::nullopt;
    qsizetype index = indexPlay + 1;
    // Only a neighbour in a stream folder starts the skipping; an ordinary file is returned even
    // if marked unplayable. From 1, with 2 and 3 unplayable, a list of 5 gives 4, while a list of
    // 4 runs out, falls back to 1 and gives none.
    if (isStreamEntry(plist1, index)) {
        while (index < plist1.count() && isUnplayableStream(plist1, index)) ++index;
        if (index >= plist1.count()) index = indexPlay;
    }
    if (index == indexPlay) return std::nullopt;
    return static_cast<qint32>(index);
}

std::optional<qint32> previousEntryIndex(const PlayListArrays& plist1, qint32 indexPlay) {
    // An indexPlay equal to the count is still accepted: with 5 entries, 5 steps back to 4.
    if (!plist1.exists() || indexPlay <= 0 || indexPlay - 1 >= plist1.count()) return std::nullopt;
    qsizetype index = indexPlay - 1;
    if (isStreamEntry(plist1, index)) {
        // Stepping back over every unplayable stream: when the first entries are
        // all unplayable, stay where we are instead of loading one of them.
        while (index >= 0 && isUnplayableStream(plist1, index)) --index;
        if (index < 0) index = indexPlay;
    }
    if (index == indexPlay) return std::nullopt;
    return static_cast<qint32>(index);
}

QString durationText(double seconds) {
    // Both parts are cut, not rounded, so 125.9 gives "2:05". Hours are not split off: 3700 gives
    // "61:40".
    const int minutes = static_cast<int>(seconds / 60.0);
    const int rest = static_cast<int>(seconds) % 60;
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

double playedFraction(double storedTime, const QString& text) {
    const QStringList parts = text.split(u':');
    // Reads back what durationText wrote; a text that is not two whole numbers with a positive
    // total gives -100.0.
    if (parts.size() != 2) return -100.0;
    bool minutesOk = false;
    bool secondsOk = false;
    const int minutes = parts.at(0).toInt(&minutesOk);
    const int seconds = parts.at(1).toInt(&secondsOk);
    const int total = minutes * 60 + seconds;
    if (!minutesOk || !secondsOk || total <= 0) return -100.0;
    // "2:05" is 125 seconds, so a stored time of 50 gives 0.4. A negative time counts as 0, but
    // the result is not capped at 1.
    return std::max(0.0, storedTime) / total;
}

void updateSizeOfFileInPlayList(PlaylistModel& model,
                                const std::function<std::optional<double>(const QString&)>& duration) {
    if (!model.plist1.exists()) return;
    // Each URL adds exactly one text, whichever branch it takes, because playSize is read by
    // playlist index.
    QStringList sizes;
    double longest = -1000.0;
    for (const QUrl& url : model.plist1.playList()) {
        const QString path = url.path();
        if (!QFileInfo::exists(path)) {
            sizes.append(kMissingFileSize);
            continue;
        }
        // Without a duration function every existing file is marked unplayable; a function that
        // returns nothing means the duration is not known yet.
        const std::optional<double> known = duration ? duration(path) : std::optional(kUnplayableDuration);
        if (!known) {
            sizes.append(kUnknownFileSize);
            continue;
        }
        const double seconds = *known;
        if (seconds == kUnplayableDuration) {
            sizes.append(kUnplayableFileSize);
            continue;
        }
        sizes.append(durationText(seconds));
        longest = std::max(longest, seconds);
    }
    model.plist1.setPlaySize(sizes);
    // With no duration found, longest is still -1000.0 and stringMaxPlaySize keeps its earlier
    // text.
    if (longest >= 0.0) model.stringMaxPlaySize = durationText(longest);
}

void markCurrentEntryPlayed(PlaylistModel& model) {
    model.current.reOpenDone = true;
    const qint32 index = model.current.indexPlay;
    // The flag is kept both in current and in the playlist's array, so both are set; an index
    // outside the list changes current alone.
    if (index >= 0 && index < model.plist1.count()) model.plist1.setDoneAt(index, true);
}
