// Directory listings in natural name order, as the playlist builders read them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Sorts urls ascending by last path component in natural order.
void sortURLsInNaturalOrder(QList<QUrl>& urls);

// The folder's entries (files and subfolders), hidden names skipped, in natural
// order. Empty when the folder cannot be listed.
QList<QUrl> listFolderSkippingHidden(const QString& folderPath);

// Every entry name of the folder, hidden names included, in natural order.
QStringList listFolderNamesWithHidden(const QString& folderPath);

// A Blu-ray copy plays from "<folder>/BDMV/STREAM": that path when it is a directory.
std::optional<QString> blurayStreamFolder(const QString& folderPath);
