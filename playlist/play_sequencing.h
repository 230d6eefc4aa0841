// The rules of moving between entries: closing the entry being left, entering
// the next one with the choices carried over within a series, which entry Next
// and Previous reach, the duration texts and the played fraction.
#pragma once

#include "playlist/playlist_model.h"

#include <functional>
#include <optional>

// What continueOpenFile remembers of the entry being left.
struct LeftEntry {
    qsizetype index = -1;  // in playList; -1 when not found
    qint32 audio = kNoAudioTrack;
    CaptionChoice subtitle;
    CaptionDelays delay;
};

// The caption set's playlist forms of a choice and of delays, used when a
// choice is carried over to the next episode.
struct CarryOverForms {
    std::function<CaptionChoice(const CaptionChoice&)> cofIdxsFromReOpenSubtitleIdxs;
    std::function<CaptionDelays(const CaptionDelays&)> cofDicFromReOpenDelayDic;
};

// Step 1 of continueOpenFile: false (after clamping indexPlay) when nothing loads.
bool clampIndexPlayBeforeEntering(PlaylistModel& model);

// Step 3: the entry being left takes the position (when a movie is loaded) and
// the current choices are written back into the arrays.
void closeEntryBeingLeft(PlaylistModel& model, const std::optional<double>& loadedPosition);

LeftEntry rememberEntryBeingLeft(const PlaylistModel& model);

// Steps 6 and 7: the current entry becomes entry indexPlay; when the move is
// forward inside one series and the new entry is not played, its unset audio,
// caption choice and delays come from the entry left.
void enterEntryAtIndexPlay(PlaylistModel& model, const LeftEntry& left, const CarryOverForms& forms);

// The index Next and Previous move to, skipping the Blu-ray streams that cannot
// be opened; none when the move is not possible.
std::optional<qint32> nextEntryIndex(const PlayListArrays& plist1, qint32 indexPlay);
std::optional<qint32> previousEntryIndex(const PlayListArrays& plist1, qint32 indexPlay);

// "%01d:%02d" of whole minutes and the remaining seconds.
QString durationText(double seconds);
// The played fraction of a stored position against a duration text; -100.0
// when the text holds no duration (" " or "!").
double playedFraction(double storedTime, const QString& durationText);

// Entry texts of playSize: " " for a vanished file or one whose duration is
// not known yet, "!" for an unplayable one.
inline const QString kMissingFileSize = QStringLiteral(" ");
inline const QString kUnknownFileSize = QStringLiteral(" ");
inline const QString kUnplayableFileSize = QStringLiteral("!");

// updateSizeOfFileInPlayList: refills playSize and stringMaxPlaySize. The
// duration answers none for a file it does not know yet.
void updateSizeOfFileInPlayList(PlaylistModel& model,
                                const std::function<std::optional<double>(const QString&)>& duration);

// The played mark: the current entry and its element of playDone become done.
void markCurrentEntryPlayed(PlaylistModel& model);
