/*
 * Thins an oversized record map by sorting its keys by time stamp and removing from the oldest on.
 */
#include "playlist/record_pruning.h"

#include "playlist/record_keys.h"

#include <QMap>
#include <QStringList>

void pruneRecords(QVariantMap& records, qsizetype limit, qsizetype keep) {
    if (records.size() <= limit) return;
    // Lower-cased stamps as keys: the map walks them oldest first.
    QMap<QString, QString> keyByStamp;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        const QString& key = it.key();
        if (key == record_keys::rcplist1 || key == record_keys::rcfdpath) continue;
        // A record without a stamp gets an empty one, which sorts as the oldest.
        const QString stamp = it.value().toMap().value(record_keys::laccs).toString().toLower();
        keyByStamp.insert(stamp, key);
    }
    const qsizetype stampCount = keyByStamp.size();
    QStringList doomed;
    qsizetype index = 0;
    for (auto it = keyByStamp.cbegin(); it != keyByStamp.cend(); ++it, ++index) {
        doomed.append(it.value());
        // The key is added before this test, so at least one goes. With 5001 stamps and keep 2499
        // the loop stops at index 2501, after 2502 keys, leaving 2499.
        if (stampCount - index < keep + 2) break;
    }
    for (const QString& key : doomed) records.remove(key);
}
