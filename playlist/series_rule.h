// The series rule: whether two files are episodes of one series, judged from
// their names alone. It decides which siblings join an opened file's playlist,
// where new episodes are inserted, and when choices carry over to the next episode.
#pragma once

#include <QString>
#include <QUrl>

// Digits, "_", "-" and "." become blanks (the length is kept), then the first
// bracketed span "[...]" is removed.
QString removeAllNumbers(const QString& name);

// isSeries:before: — a and b are compared by their last path component without
// the extension, reduced with removeAllNumbers.
bool isSeries(const QUrl& a, const QUrl& b);
