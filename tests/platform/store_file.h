// Direct access to a store file, bypassing Defaults, for tests that must see
// what is really on disk or plant what a damaged or foreign file would hold.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace store_file {

// Keys present in the file's table, sorted.
QStringList keys(const QString& path);

// Runs SQL on the file (creating it); false on any error.
bool exec(const QString& path, const QString& sql);

// Puts raw bytes as a key's value, as a damaged or foreign writer would.
bool plant(const QString& path, const QString& key, const QByteArray& bytes);

// PRAGMA user_version of the file, -1 when it cannot be read.
int layoutVersion(const QString& path);

// Files beside path whose names start with "<name>.<label>-".
QStringList asideFiles(const QString& path, const QString& label);

}  // namespace store_file
