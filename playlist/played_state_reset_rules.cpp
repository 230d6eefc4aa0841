/*
 * Changes the played marks of chosen playlist rows and keeps the arrays, the current entry and the
 * file records in step. chooseResetMode picks one mode for the whole selection, isResetInMode
 * turns it into a decision for each row, and resetPlayedStateOfRows applies it. Nothing is stored
 * here: the new total record is returned in the outcome for the caller to write.
 */
#include "playlist/played_state_reset_rules.h"

#include "playlist/file_records.h"
#include "playlist/record_keys.h"

#include <algorithm>

namespace k = record_keys;

ResetMode chooseResetMode(const PlayListArrays& plist1, const QList<int>& selectedRows) {
    const qsizetype n = plist1.count();
    if (selectedRows.size() != n) return ResetMode::Toggle;
    // With 5 entries and 2 played, 2 < 3 marks all; with 3 played, 3 > 2 resets all; 2 of 4 is a
    // tie and toggles.
    const qsizetype done = plist1.playDone().count(true);
    if (done < n - done) return ResetMode::MarkAll;
    if (done > n - done) return ResetMode::ResetAll;
    return ResetMode::Toggle;
}

bool isResetInMode(ResetMode mode, bool wasDone) {
    return mode == ResetMode::ResetAll || (mode == ResetMode::Toggle && wasDone);
}

ResetOutcome resetPlayedStateOfRows(PlaylistModel& model, QList<int> selectedRows, ResetMode mode,
                                    const std::optional<QVariantMap>& totalFdFlsDic, const QDateTime& now) {
    std::sort(selectedRows.begin(), selectedRows.end());
    ResetOutcome outcome;
    QVariantMap files = totalFdFlsDic ? totalFdFlsDic->value(k::ttfile).toMap() : QVariantMap();
    const QVariantMap folders = totalFdFlsDic ? totalFdFlsDic->value(k::ttfolder).toMap() : QVariantMap();
    PlayListArrays& plist1 = model.plist1;
    // Rows must not repeat, since Toggle would flip a repeated row back.
    for (int row : selectedRows) {
        if (row < 0 || row >= plist1.count()) continue;
        EntryRecord record = plist1.recordAt(row);
        const bool reset = isResetInMode(mode, record.done);
        record.done = !reset;
        // Marking an entry played leaves its stored position alone.
        if (reset) record.time = 0.0;
        plist1.setRecordAt(row, record);
        const QUrl& url = plist1.playList().at(row);
        // The file record is built from plist1, so setRecordAt has to come first.
        if (const std::optional<QVariantMap> fileRecord = getResetEachFileDicFromURL(url, plist1, now))
            files.insert(url.path(), *fileRecord);
        if (row != model.current.indexPlay) continue;
        outcome.changedCurrent = true;
        outcome.resetCurrent = reset;
        model.current.reOpenDone = record.done;
        if (reset) model.current.reOpenCTimeSec = 0.0;
    }
    outcome.totalFdFlsDic = totalFdFlsDic.value_or(QVariantMap());
    outcome.totalFdFlsDic.insert(k::ttfile, files);
    outcome.totalFdFlsDic.insert(k::ttfolder, folders);
    return outcome;
}
