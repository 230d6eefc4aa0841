// The engine's description of a movie's streams (the "tracks" dictionary) and
// the small rules behind it: channel labels, pixel format modes and key-frame
// spacing. Pure functions of FFmpeg's stream parameters, used at open and by
// the audio track change.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <vector>

struct ChannelLabel {
    QString text;
    bool isQuad = false;
};

// The label for FFmpeg's channel-layout description ("5.1(side)" -> "5.1 " +
// the localized word for channels; "quad" -> "4.0 ..." and isQuad).
ChannelLabel channelLabelFromDescription(const QString& description);
// FFmpeg's description of a channel layout, cut to 60 bytes as the label rule expects.
QString describeChannelLayout(const AVChannelLayout& layout);

// The dictionary of one audio stream ("idx", "codecname", "channel", ...).
QVariantMap describeAudioStream(const AVStream& stream, bool* isQuad);
// The dictionary of the chosen video stream, from its opened decoder.
QVariantMap describeVideoStream(const AVStream& stream, const AVCodecContext& decoder);

// pixelFormatMode for a decoder's pixel format (0 for every format not converted directly).
std::int32_t pixelFormatModeOf(int pixelFormat);

// One entry of a stream's seek index, as the key-frame rule reads it.
struct IndexEntryDistance {
    int minDistance = 0;
    bool isKeyframe = false;
};
// Key frames far apart: the largest distance seen up to and including the
// entry that brings the key-frame count to two is 240 or more.
bool isUglyKeyframeIndex(const std::vector<IndexEntryDistance>& entries);
std::vector<IndexEntryDistance> indexEntryDistances(AVStream& stream);

// Numerator over denominator as doubles (x/0 stays infinite or not a number).
double rationalToDouble(AVRational value);

// The container's duration in seconds; 0.0 when FFmpeg could not tell one
// (time stamps it could not make sense of leave it unset, and unset divided
// as microseconds would read as minus 292,000 years).
double containerDurationSec(const AVFormatContext& container);
// The container's duration, else the longest stream duration it tells; 0.0
// when neither is told (Matroska written to a pipe, a growing recording).
double storedDurationSec(const AVFormatContext& container);
