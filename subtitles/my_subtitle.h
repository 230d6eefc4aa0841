// The subtitle set of the movie being played: every caption file found for it,
// how each decoded, what kind it is, its parsed captions, which entries are
// shown first and second, and each entry's delay.
//
// One caption file gives one entry, except a SAMI file, which gives one entry
// per language class (all with the same URL). The controller builds a new set
// for every caption load, hands it the caption preferences, opens the movie's
// files, restores the choice and the delays, and asks it at every caption tick
// which caption to show.
//
// Thread: the main thread only (the caption load, the caption timer and the
// user's caption actions all run there); the set has no lock of its own.
#pragma once

#include "subtitles/caption_format.h"
#include "subtitles/subtitle_arrays.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <vector>

// A caption file found for a movie, with how it was found.
struct SubtitleCandidate {
    QUrl url;
    QString ptype;
};

inline constexpr qint64 kNoOrderIdx = -100;        // no entry shown first / second
inline constexpr qint32 kNoSortedIdx = -1;         // no caption looked up yet
inline constexpr qint32 kNoSndDelay = -200000000;  // sndDelay() without a second entry
inline const QString kIntegratedWord = QStringLiteral("integrated");
inline const QString kFullKeySeparator = QStringLiteral("#*QRW*SPC*KEY*#");
inline const QString kPlaylistKeyPrefix = QStringLiteral("#*QRW*COF*KEY*#");

class MySubtitle {
public:
    MySubtitle() = default;

    // Caption preferences of the current font.
    void setFNamePF(const QString& name);  // empty stores "Helvetica"
    void setBoldPF(bool bold) { boldPF_ = bold; }
    void setSizePF(float size) { sizePF_ = size; }
    void setSpacingPF(float spacing) { spacingPF_ = spacing; }
    void setMarginPF(float margin) { marginPF_ = margin; }
    void setIsDefaultColor(bool isDefault) { isDefaultColor_ = isDefault; }
    const QString& fnamePF() const { return fnamePF_; }
    bool boldPF() const { return boldPF_; }
    float sizePF() const { return sizePF_; }
    float spacingPF() const { return spacingPF_; }
    float marginPF() const { return marginPF_; }
    bool isDefaultColor() const { return isDefaultColor_; }
    bool isIntegrated() const { return isIntegrated_; }

    // --- Finding, reading and parsing ---------------------------------------
    // Finds the movie's caption files (each format's, in captionFormats()'s
    // order: "smi" first, then "srt"), reads each in the given encodings (list
    // indexes, tried in order), classifies it by its content and appends its
    // entries. The controller passes
    // openingEncodingsForMenuPosition(): UTF-8, the user's choice, UTF-16.
    void openSubtitleFileURL(const QUrl& movieURL, const std::vector<int>& encodings, bool bdmv, const QUrl& whereURL);
    // Reads, classifies and parses one caption file and appends its entries.
    void openCandidate(const SubtitleCandidate& candidate, const std::vector<int>& encodings);
    // The caption files of one format's extension (captionFileTypes()) for a
    // movie, from the first of three places that has any: the movie's folder,
    // the where folder's "Zembrix" folder, and that folder under the disc's
    // name (bdmv).
    static QList<SubtitleCandidate> realSubtitleURL(const QUrl& movieURL, const QString& type, bool bdmv,
                                                    const QUrl& whereURL);

    // --- The nine arrays ------------------------------------------------------
    const SubtitleArrays& arrays() const { return entries_; }
    int count() const { return entries_.count(); }
    const QList<QUrl>& subtitleFileURLs() const { return entries_.subtitleFileURLs(); }
    const QStringList& subtitleFileTypes() const { return entries_.subtitleFileTypes(); }
    const QStringList& subtitlePathTypes() const { return entries_.subtitlePathTypes(); }
    const QStringList& subtitleErrors() const { return entries_.subtitleErrors(); }
    const QStringList& subtitleOrders() const { return entries_.subtitleOrders(); }
    const QStringList& subtitleLangs() const { return entries_.subtitleLangs(); }
    const QList<TimeCodeDictionary>& subtitleTCDics() const { return entries_.subtitleTCDics(); }
    const QList<SortedKeys>& subtitleSorteds() const { return entries_.subtitleSorteds(); }
    const QList<qint32>& subtitleDelays() const { return entries_.subtitleDelays(); }
    // For restyling records in place (fonts, stroke widths); keys stay.
    TimeCodeDictionary& subtitleTCDic(int entry) { return entries_.tcDic(entry); }
    // URLs of the loaded entries, in entry order, duplicates kept.
    QList<QUrl> successSubtitleFileURLs() const;
    // The record shown for an entry at a sorted position, or nullptr (-1, none).
    const CaptionRecord* captionRecordAt(qint64 entry, qint32 sortedIdx) const;

    // --- Labels ---------------------------------------------------------------
    static QString humanReadableFType(const QString& type, const QString& pType);
    static QString humanReadableLang(const QString& lang);
    // The localized warning of an error mark; empty for "x".
    static QString humanReadableError(const QString& error);
    QString dumpText() const;
    void dump() const;  // writes dumpText() to the log

    // --- Choice, delays and lookup -----------------------------------------------
    qint64 fstOrderIdx() const { return fstOrderIdx_; }
    qint64 sndOrderIdx() const { return sndOrderIdx_; }
    qint32 fstSortedIdx() const { return fstSortedIdx_; }
    qint32 sndSortedIdx() const { return sndSortedIdx_; }
    qint32& fstSortedIdxRef() { return fstSortedIdx_; }
    qint32& sndSortedIdxRef() { return sndSortedIdx_; }

    // Row r of the caption list (r == count() is the "unify" row). Returns "-100",
    // or "unsel<i>" when entry i lost its selection and its row must be cleared.
    QString toggleRow(qint64 row);
    // A saved choice (identity or playlist form); empty gives the default choice.
    void setOrders(const QStringList& saved);
    // Saved delays (identity or playlist form): identity text -> milliseconds.
    void setDelays(const QVariantMap& saved);
    // Adds to the delays of the first and second entries (+500: captions earlier).
    void delayPlus(qint32 milliseconds);
    qint32 fstDelay() const;  // kUnsetDelay also when no first entry
    qint32 sndDelay() const;  // kNoSndDelay when no second entry
    void resetSortedIdx();
    // Moves *p to the last sorted position whose key is not after showtime plus
    // the entry's delay, walking from the previous answer; true when it moved.
    bool isUpdatedSortedIdx(qint32& p, qint64 orderIdx, qint32 showtime) const;

    QStringList reOpenSubtitleIdxs() const;
    QVariantMap reOpenDelayDic() const;
    static QStringList cofIdxsFromReOpenSubtitleIdxs(const QStringList& saved);
    static QVariantMap cofDicFromReOpenDelayDic(const QVariantMap& saved);
    // The identity text of an entry; empty outside the entries.
    QString fullKey(qint64 entry) const;
    // The kind text of an identity text: extension, type, path type, language.
    static QString stringFromLastFourComponentsInFullKey(const QString& fullKey);

    std::vector<qint64> matrixSelecteds(bool withIntegratedRow) const;
    QStringList matrixLabels() const;
    QStringList playlistLabels(bool includeDiscNamed) const;

    // Styles one caption's markup with this set's preferences.
    CaptionRecord processingContentTag(const QString& content, captions::CaptionFormat type) const;

private:
    void appendFailed(const SubtitleCandidate& candidate, const QString& ext, const QString& error);
    void appendParsed(const SubtitleCandidate& candidate, const QString& ext, const QString& text);
    void selectDefault();
    int indexOfMatch(const QString& saved, bool playlistForm) const;
    CaptionStyle style() const { return {boldPF_, isDefaultColor_}; }

    SubtitleArrays entries_;
    QString fnamePF_;
    bool boldPF_ = false;
    float sizePF_ = 0.0f;
    float spacingPF_ = 0.0f;
    float marginPF_ = 0.0f;
    bool isDefaultColor_ = true;
    bool isIntegrated_ = false;
    qint64 fstOrderIdx_ = kNoOrderIdx;
    qint64 sndOrderIdx_ = kNoOrderIdx;
    qint32 fstSortedIdx_ = kNoSortedIdx;
    qint32 sndSortedIdx_ = kNoSortedIdx;
};
