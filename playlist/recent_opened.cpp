/*
 * Builds the recent list as plain values, one function putting a path on top and the other
 * filtering stored data, with no state kept between calls.
 */
#include "playlist/recent_opened.h"

#include <QDir>

namespace {
// A stored path longer than this is no path the player wrote (PATH_MAX).
constexpr qsizetype kMaxStoredPathLength = 4096;
}  // namespace

QStringList recentOpenedWith(QStringList list, const QString& path) {
    // Removing first makes a reopened path move to the front: [a, b, c] with c gives [c, a, b].
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kMaxRecentOpened) list.removeLast();
    return list;
}

QStringList recentOpenedFromStore(const QVariant& stored) {
    QStringList list;
    const QVariantList values = stored.toList();
    for (const QVariant& value : values) {
        if (list.size() >= kMaxRecentOpened) break;
        if (value.typeId() != QMetaType::QString) continue;
        const QString path = value.toString();
        if (path.size() > kMaxStoredPathLength || !QDir::isAbsolutePath(path) || list.contains(path)) continue;
        list.append(path);
    }
    return list;
}
