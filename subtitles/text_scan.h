// Scanning helpers shared by the caption parsers and the markup steps.
//
// Caption files are read by a forgiving scanner that looks for literal ASCII
// fragments ("<sync", "-->", "color=") without regard to letter case; indexes
// are UTF-16 code units of a QString throughout, as every later step counts them.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace captions {

// Index of the first case-insensitive occurrence of the ASCII fragment needle
// in text at or after from, or -1. Only ASCII letters fold.
qsizetype findFolded(QStringView text, QLatin1StringView needle, qsizetype from = 0);

// Whether text contains the ASCII fragment anywhere, letter case ignored.
inline bool containsFolded(QStringView text, QLatin1StringView needle) {
    return findFolded(text, needle) >= 0;
}

// Removes every case-insensitive occurrence of needle (left to right, not
// overlapping); returns whether anything was removed.
bool removeFolded(QString& text, QLatin1StringView needle);

// Replaces every case-insensitive occurrence of needle, left to right.
bool replaceFolded(QString& text, QLatin1StringView needle, QStringView replacement);

// The integer reading of a text: leading white space skipped, an optional sign,
// then decimal digits up to the first non-digit; 0 when there are none. Values
// beyond the result's range saturate, so a hostile number can never wrap into
// a valid one.
qint64 longValue(QStringView text);
qint32 intValue(QStringView text);

// Repeated forward searches over one immutable text. A parser asks for the next
// "<sync" from many nearby starts; the answer found from s also holds for any
// start between s and that answer, so each fragment's last answer is kept and
// the scan stays linear even when a fragment lies far ahead or is missing.
class ForwardFinder {
public:
    explicit ForwardFinder(QStringView text) : text_(text) {}

    qsizetype find(QLatin1StringView needle, qsizetype from);
    QStringView text() const { return text_; }

private:
    struct Memo {
        QLatin1StringView needle;
        qsizetype from = 0;
        qsizetype found = -1;
    };
    static constexpr int kMemoSlots = 8;  // distinct fragments one parser asks for

    QStringView text_;
    Memo memos_[kMemoSlots];
    int used_ = 0;
};

}  // namespace captions
