// The Open Recent list: the videos and folders opened last, newest first, kept
// in the store as a list of absolute paths.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The store's key of the list.
inline const QString kRecentOpenedKey = QStringLiteral("QRWRecentOpened");

// Paths the list holds at most.
inline constexpr qsizetype kMaxRecentOpened = 10;

// The list with path first, once, trimmed to its bound.
QStringList recentOpenedWith(QStringList list, const QString& path);

// The list read back from the store: absolute paths only, each once, at most
// kMaxRecentOpened; anything else in the stored value is dropped.
QStringList recentOpenedFromStore(const QVariant& stored);
