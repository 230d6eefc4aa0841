// The playlist model the controller owns: the group list (PList0), the file
// playlist (PList1, seven parallel arrays) and the current entry.
//
// The seven arrays of PList1 live inside PlayListArrays, whose only mutators
// change all of them at once, so their counts cannot drift apart. playSize is
// the one array refilled on its own (before every load); it is still moved and
// removed together with the others.
//
// Caption choices and delays are kept in the stored forms the records need: a
// choice is a list of identity texts, delays map identity texts to milliseconds.
//
// Thread: main thread only, like everything of the playlist.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

using CaptionChoice = QStringList;          // saved caption choice (identity or playlist form)
using CaptionDelays = QMap<QString, qint32>; // saved delays: identity text -> milliseconds

// Sound track index meaning "none chosen".
inline constexpr qint32 kNoAudioTrack = -100;
// Resume position that readers take as 0.0.
inline constexpr double kUnsetResumeTime = -100.0;
// Played fraction meaning "none yet".
inline constexpr double kNoPlayPercentage = -100.0;

// What the player remembers of one entry: the five per-file values of a record.
struct EntryRecord {
    double time = 0.0;
    qint32 audio = kNoAudioTrack;
    CaptionChoice subtitle;
    CaptionDelays delay;
    bool done = false;

    bool operator==(const EntryRecord&) const = default;
};

// PList1: element i of every array describes entry i.
class PlayListArrays {
public:
    // Before the first opening request the arrays do not exist; readers treat
    // them as empty.
    bool exists() const { return exists_; }
    qsizetype count() const { return playList_.size(); }
    bool isEmpty() const { return playList_.isEmpty(); }

    const QList<QUrl>& playList() const { return playList_; }
    const QList<double>& playTime() const { return playTime_; }
    const QList<qint32>& playAudio() const { return playAudio_; }
    const QList<CaptionChoice>& playSubtitle() const { return playSubtitle_; }
    const QList<CaptionDelays>& playDelay() const { return playDelay_; }
    const QList<bool>& playDone() const { return playDone_; }
    const QStringList& playSize() const { return playSize_; }

    EntryRecord recordAt(qsizetype index) const;

    // Replaces every array by a new empty one (cleanAndAllocPlayBeforeRestoring).
    void cleanAndAllocPlayBeforeRestoring();
    void append(const QUrl& url, const EntryRecord& record);
    void insert(qsizetype index, const QUrl& url, const EntryRecord& record);
    void removeAt(qsizetype index);
    // Moves entry from to position to (the position it has after the move).
    void move(qsizetype from, qsizetype to);
    void setRecordAt(qsizetype index, const EntryRecord& record);
    void setDoneAt(qsizetype index, bool done);
    // playSize is refilled whole before every load.
    void setPlaySize(const QStringList& sizes);

    // Index of url by URL equality, -1 when absent.
    qsizetype indexOf(const QUrl& url) const { return playList_.indexOf(url); }

private:
    bool exists_ = false;
    QList<QUrl> playList_;
    QList<double> playTime_;
    QList<qint32> playAudio_;
    QList<CaptionChoice> playSubtitle_;
    QList<CaptionDelays> playDelay_;
    QList<bool> playDone_;
    QStringList playSize_;
};

// PList0.
struct GroupList {
    QList<QUrl> openedVideoFileURLs;
    QList<QUrl> openedFolderURLs;
    QStringList openedListTitles;
    qint32 indexList = 0;
    QList<QUrl> openedSubtitleFileURLs;
    QList<QUrl> mustStopSecurityAccessQ;
};

// The entry that is loaded or about to be loaded.
struct CurrentEntry {
    qint32 indexPlay = 0;
    std::optional<QUrl> reOpenURL;
    double reOpenCTimeSec = 0.0;
    qint32 reOpenAudioIdx = kNoAudioTrack;
    CaptionChoice reOpenSubtitleIdxs;
    CaptionDelays reOpenDelayDic;
    bool reOpenDone = false;

    // The entry's file, empty while there is none.
    QUrl url() const { return reOpenURL.value_or(QUrl()); }
    EntryRecord record() const;
    void setRecord(const EntryRecord& record);
};

struct PlaylistModel {
    GroupList groups;
    PlayListArrays plist1;
    CurrentEntry current;

    // 1: the view shows PList1, 0: it shows PList0.
    qint32 playlistMode = 1;
    bool isDoubleClickedPlayList = false;
    std::optional<QString> stringMaxPlaySize;

    // Takes the current-entry fields from the arrays at index (which must be valid).
    void takeCurrentEntryAt(qsizetype index);
    // Writes the current-entry fields back into the arrays at index.
    void storeCurrentEntryAt(qsizetype index);
};

// The caption set speaks of delays as a variant map; the records keep milliseconds.
QVariantMap variantMapOfDelays(const CaptionDelays& delays);
CaptionDelays delaysOfVariantMap(const QVariantMap& map);

// thisURLs:haveURL: — YES when some element has exactly the same path string.
bool thisURLsHaveURL(const QList<QUrl>& urls, const QUrl& url);
// Appends url unless an element has the same path; returns whether it was added.
bool appendUniqueByPath(QList<QUrl>& urls, const QUrl& url);
