// The nine parallel arrays of a subtitle set. Position i of every array
// describes entry i; the arrays grow only through append(), one whole entry at
// a time, so they can never fall out of step.
#pragma once

#include "subtitles/caption_record.h"

#include <QList>
#include <QString>
#include <QUrl>

// Error marks of an entry.
inline const QString kErrorLoaded = QStringLiteral("x");
inline const QString kErrorPermission = QStringLiteral("s");    // read refused for lack of permission
inline const QString kErrorUndecodable = QStringLiteral("e");   // no tried encoding decodes it
inline const QString kErrorUnreadable = QStringLiteral("c");    // unreadable for another reason
inline const QString kErrorNotCaptions = QStringLiteral("f");   // not a caption format

// Orders of an entry.
inline const QString kOrderNone = QStringLiteral("x");
inline const QString kOrderFirst = QStringLiteral("f");
inline const QString kOrderSecond = QStringLiteral("s");

// A delay never set; it counts as 0.
inline constexpr qint32 kUnsetDelay = -100000000;

struct SubtitleEntry {
    QUrl fileURL;
    QString fileType;   // the type of the format parsed (caption_formats.h); a failed file's extension
    QString pathType;   // "v", "k" or "b", with "*" for the second name pattern
    QString error = kErrorLoaded;
    QString order = kOrderNone;
    QString lang;       // SAMI class name, SubRip last cue number, "x" when failed
    TimeCodeDictionary tcDic;
    SortedKeys sorted;
    qint32 delay = kUnsetDelay;
};

class SubtitleArrays {
public:
    void append(SubtitleEntry entry);
    int count() const { return int(fileURLs_.size()); }
    bool isValidIndex(qint64 i) const { return i >= 0 && i < count(); }

    const QList<QUrl>& subtitleFileURLs() const { return fileURLs_; }
    const QStringList& subtitleFileTypes() const { return fileTypes_; }
    const QStringList& subtitlePathTypes() const { return pathTypes_; }
    const QStringList& subtitleErrors() const { return errors_; }
    const QStringList& subtitleOrders() const { return orders_; }
    const QStringList& subtitleLangs() const { return langs_; }
    const QList<TimeCodeDictionary>& subtitleTCDics() const { return tcDics_; }
    const QList<SortedKeys>& subtitleSorteds() const { return sorteds_; }
    const QList<qint32>& subtitleDelays() const { return delays_; }

    void setOrder(int i, const QString& order) { orders_[i] = order; }
    void setDelay(int i, qint32 delay) { delays_[i] = delay; }
    // Records are restyled in place by the layout (fonts per view size); the
    // keys never change, so the sorted keys stay valid.
    TimeCodeDictionary& tcDic(int i) { return tcDics_[i]; }

private:
    QList<QUrl> fileURLs_;
    QStringList fileTypes_;
    QStringList pathTypes_;
    QStringList errors_;
    QStringList orders_;
    QStringList langs_;
    QList<TimeCodeDictionary> tcDics_;
    QList<SortedKeys> sorteds_;
    QList<qint32> delays_;
};
