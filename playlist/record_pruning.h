// Bounding the folder and file records: past a limit, the oldest records (by
// their "laccs" stamp) are dropped before the next record is added.
#pragma once

#include <QVariantMap>

// Folder records: more than 5000 keys are cut to the 2499 newest records.
inline constexpr qsizetype kFolderRecordLimit = 5000;
inline constexpr qsizetype kFolderRecordKeep = 2499;
// File records: more than 8000 keys are cut to the 3999 newest records.
inline constexpr qsizetype kFileRecordLimit = 8000;
inline constexpr qsizetype kFileRecordKeep = 3999;

// Prunes records (a "ttfolder" or "ttfile" map) in place. The two bookkeeping
// keys of "ttfolder" count towards the limit but are never removed. Records
// sharing a stamp collapse to one candidate (the last one seen), so a store full
// of equal stamps shrinks by one record per save rather than all at once.
void pruneRecords(QVariantMap& records, qsizetype limit, qsizetype keep);
