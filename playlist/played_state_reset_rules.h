// Resetting or marking the played state of selected entries.
//
// With every entry selected the majority decides: fewer than half played marks
// them all played, more than half resets them all, a tie toggles each. With a
// part selected, each selected entry toggles.
//
// Thread: main thread.
#pragma once

#include "playlist/playlist_model.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>
#include <optional>

enum class ResetMode { MarkAll, ResetAll, Toggle };

ResetMode chooseResetMode(const PlayListArrays& plist1, const QList<int>& selectedRows);

// Whether the entry ends up reset (unplayed, position 0), or else marked played.
bool isResetInMode(ResetMode mode, bool wasDone);

struct ResetOutcome {
    bool changedCurrent = false;   // the current entry was among the rows
    bool resetCurrent = false;     // ... and was reset to position 0
    QVariantMap totalFdFlsDic;     // the total record with the changed file records
};

// Applies the mode to the selected rows (ascending) of PList1 and to the
// current entry when it is among them; the file records of the changed
// entries go into a copy of the total record, its "ttfolder" kept as it was.
ResetOutcome resetPlayedStateOfRows(PlaylistModel& model, QList<int> selectedRows, ResetMode mode,
                                    const std::optional<QVariantMap>& totalFdFlsDic, const QDateTime& now);
