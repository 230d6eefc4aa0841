// The texts and sizes of the inspector: the frame-rate, bit-rate and video
// lines, one sound track's description, the shortening of long lines, and the
// height the sound list needs. Pure functions of the engine's track
// description, so the window code only places what they return.
//
// Thread: any (no shared state).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "engine/playback_statistics.h"

struct ISO639Tables;

// The frame rate with three decimals; a field-rate mark follows when the
// stream's "tbr" differs from the frame rate: '"' when it is exactly twice
// the frame rate, '\'' otherwise. fps of 0 or less falls back to tbr.
QString frameRateText(double fps, double tbr);

// The file's mean bit rate: "0.778 Mbps". A duration of 0 or less gives
// "0.000 Mbps" rather than an infinite rate.
QString bitRateText(qint64 fileSizeBytes, double durationSec);

// "codec, W x H, pixelformat" of the "videotrack" entry, shortened to 47.
QString videoFormatText(const QVariantMap& videoTrack);

// A text longer than limit becomes its first head characters, "…" and its
// last tail characters; a shorter one stays as it is.
QString shortenedInMiddle(const QString& text, int limit, int head, int tail);

// A sound-track row of the inspector, shortened to fit its 280-point cell.
QString shortenedSoundTrackText(const QString& text);

// The keys of the "audiotrack" dictionary in ascending stream order.
QStringList sortedAudioTrackKeys(const QVariantMap& tracks);

// "codec, channel, sampleformat, 48.0 kHz" and the language's English name
// when the track's code resolves to a real language, then the file's title of
// the track ("English — Commentary").
QString formatStringOfAudioTrack(const QVariantMap& audioTrack, const ISO639Tables& tables);
QString readableTrackTitle(const QString& title);

// The inspector's content height for the sound list of trackCount rows.
int soundListContentHeight(int trackCount);
// The sound list's first row, from the top of the content: where the format
// lines end.
int soundListTopOffset();

// The row the sound list selects for a stored track index: the stored row
// when it exists, else the first one. storeFirst tells the caller that the
// stored index was unset or out of range and row 0 is to be stored.
struct SoundRowChoice {
    int row = 0;
    bool storeFirst = true;
};
SoundRowChoice soundRowForStoredIndex(int reOpenAudioIdx, int rowCount);

// The name line: without its extension, and when wider than the line, its
// first and last characters around "…" by the average character width.
QString inspectorNameText(const QString& name, const std::function<double(const QString&)>& widthOf);

// The statistics line: pictures presented and dropped as late, the mean and
// largest distance between a picture's time and the clock, and the sound
// output's empty callbacks when there were any.
QString statisticsText(const PlaybackStatistics::Figures& figures);
