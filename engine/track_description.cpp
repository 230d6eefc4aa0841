/*
 * Turns FFmpeg's stream parameters into the dictionaries and small values the engine works with.
 * For audio, the channel layout becomes FFmpeg's text, the text becomes a label with a quad flag,
 * and both go out through describeAudioStream. The video dictionary takes sizes and pixel format
 * from the opened decoder but frame rates from the stream. A duration comes from the container
 * first and from the streams as a fallback. The seek index is copied into plain distances before
 * isUglyKeyframeIndex judges it, so that rule needs no FFmpeg object.
 */
#include "engine/track_description.h"

#include "engine/ffmpeg_names.h"
#include "engine/my_caopengl_layer.h"
#include "platform/localized.h"

#include <algorithm>
#include <cmath>

namespace {

// Buffer FFmpeg's layout description is written into; longer texts are cut.
constexpr int kChannelDescriptionBytes = 60;
// Distance between key frames from which seeking treats them as far apart.
constexpr int kUglyKeyframeDistance = 240;
// Key frames looked at by the spacing rule.
constexpr int kKeyframesExamined = 2;

QString channelsWord() { return localized(QStringLiteral("CHANNELS")); }

// The match is exact, so a text such as "5.1.2" comes back unchanged.
QString withChannelsWord(const QString& text) {
    // Layout names that read as a number of channels get the word after them.
    static const QStringList numbered = {QStringLiteral("2"), QStringLiteral("5.0"), QStringLiteral("5.1"),
                                         QStringLiteral("6"), QStringLiteral("6.1"), QStringLiteral("7.1")};
    if (numbered.contains(text)) return text + u' ' + channelsWord();
    if (text == QLatin1String("4.0") || text == QLatin1String("quad"))
        return QStringLiteral("4.0 ") + channelsWord();
    return text;
}

}  // namespace

ChannelLabel channelLabelFromDescription(const QString& description) {
    ChannelLabel label;
    QString text = description;
    // The suffixes go before any comparison: "7.1(wide)" has to become "7.1", and "quad(side)"
    // plain "quad", for withChannelsWord to recognise them.
    text.replace(QStringLiteral(" channels"), localized(QStringLiteral("REDUCHANNELS")), Qt::CaseInsensitive);
    text.remove(QStringLiteral("(side)"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("(wide)"), Qt::CaseInsensitive);
    const QString lower = text.toLower();
    // A "4.0" layout gets the same label text as "quad" but leaves this flag false.
    label.isQuad = lower.startsWith(QLatin1String("quad"));
    if (lower == QLatin1String("mono")) text = localized(QStringLiteral("MONO"));
    else if (lower == QLatin1String("stereo")) text = localized(QStringLiteral("STEREO"));
    label.text = withChannelsWord(text);
    return label;
}

QString describeChannelLayout(const AVChannelLayout& layout) {
    char text[kChannelDescriptionBytes] = {};
    // A text longer than the buffer is cut and still returns a positive length, so only a real
    // error gives the empty string.
    if (av_channel_layout_describe(&layout, text, sizeof text) < 0) return QString();
    return QString::fromUtf8(text);
}

double rationalToDouble(AVRational value) {
    return static_cast<double>(value.num) / static_cast<double>(value.den);
}

double containerDurationSec(const AVFormatContext& container) {
    constexpr double kDurationTimeBase = 1000000.0;  // container durations are in microseconds
    if (container.duration == AV_NOPTS_VALUE || container.duration < 0) return 0.0;
    return static_cast<double>(container.duration) / kDurationTimeBase;
}

// Each stream counts in its own time base: 900000 ticks of 1/90000 are 10 seconds.
double storedDurationSec(const AVFormatContext& container) {
    const double whole = containerDurationSec(container);
    if (whole > 0.0) return whole;
    double longest = 0.0;
    for (unsigned i = 0; i < container.nb_streams; ++i) {
        const AVStream& stream = *container.streams[i];
        if (stream.duration == AV_NOPTS_VALUE || stream.duration <= 0) continue;
        const double sec = static_cast<double>(stream.duration) * rationalToDouble(stream.time_base);
        // A time base with a zero denominator gives infinity, which would otherwise win as the
        // longest.
        if (std::isfinite(sec)) longest = std::max(longest, sec);
    }
    return longest;
}

// isQuad is written unconditionally, so it must not be null. The "samplerate" and "starttimesec"
// keys are read back by the clock code, which finds the dictionary by stream index.
QVariantMap describeAudioStream(const AVStream& stream, bool* isQuad) {
    const AVCodecParameters& parameters = *stream.codecpar;
    const ChannelLabel label = channelLabelFromDescription(describeChannelLayout(parameters.ch_layout));
    *isQuad = label.isQuad;
    const double startTimeSec = stream.start_time == AV_NOPTS_VALUE
                                    ? 0.0
                                    : static_cast<double>(stream.start_time) * rationalToDouble(stream.time_base);
    const AVDictionaryEntry* language = av_dict_get(stream.metadata, "language", nullptr, AV_DICT_MATCH_CASE);
    const AVDictionaryEntry* title = av_dict_get(stream.metadata, "title", nullptr, AV_DICT_MATCH_CASE);
    return {
        {QStringLiteral("title"), title ? QString::fromUtf8(title->value) : QString()},
        {QStringLiteral("idx"), stream.index},
        {QStringLiteral("codecname"), nameOfCodecID(parameters.codec_id)},
        {QStringLiteral("channel"), label.text},
        {QStringLiteral("sampleformat"), nameOfSampleFormat(parameters.format)},
        {QStringLiteral("samplerate"), parameters.sample_rate},
        {QStringLiteral("starttimesec"), startTimeSec},
        {QStringLiteral("language"), language ? QString::fromUtf8(language->value) : QStringLiteral("und")},
    };
}

QVariantMap describeVideoStream(const AVStream& stream, const AVCodecContext& decoder) {
    return {
        {QStringLiteral("idx"), stream.index},
        {QStringLiteral("codecname"), nameOfCodecID(decoder.codec_id)},
        {QStringLiteral("width"), decoder.width},
        {QStringLiteral("height"), decoder.height},
        {QStringLiteral("sourceHeight"), decoder.coded_height > 0 ? decoder.coded_height : decoder.height},
        {QStringLiteral("pixelformat"), nameOfPixelFormat(decoder.pix_fmt)},
        {QStringLiteral("fps"), rationalToDouble(stream.avg_frame_rate)},
        {QStringLiteral("tbr"), rationalToDouble(stream.r_frame_rate)},
    };
}

std::int32_t pixelFormatModeOf(int pixelFormat) {
    switch (pixelFormat) {
    case AV_PIX_FMT_YUV420P: return kPixelFormatMode420_8;
    case AV_PIX_FMT_YUV420P10LE: return kPixelFormatMode420_10;
    case AV_PIX_FMT_YUV444P10LE: return kPixelFormatMode444_10;
    default: return kPixelFormatModeOther;
    }
}

bool isUglyKeyframeIndex(const std::vector<IndexEntryDistance>& entries) {
    int largest = 0;
    int keyframes = 0;
    for (const IndexEntryDistance& entry : entries) {
        // The distance is taken before the key-frame test, so the second key frame's own entry
        // counts too. Distances 0 (key), 1 to 239, then 0 (key) give 239 and false; one more
        // picture between them gives 240 and true. An empty index gives false.
        largest = std::max(largest, entry.minDistance);
        if (entry.isKeyframe && ++keyframes == kKeyframesExamined) break;
    }
    return largest >= kUglyKeyframeDistance;
}

std::vector<IndexEntryDistance> indexEntryDistances(AVStream& stream) {
    // Only the entries up to the second key frame matter to the rule.
    std::vector<IndexEntryDistance> distances;
    const int count = avformat_index_get_entries_count(&stream);
    int keyframes = 0;
    for (int i = 0; i < count && keyframes < kKeyframesExamined; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(&stream, i);
        const bool isKeyframe = (entry->flags & AVINDEX_KEYFRAME) != 0;
        // Values are copied because FFmpeg's entry pointer need not stay valid after later calls
        // on the stream.
        distances.push_back({entry->min_distance, isKeyframe});
        if (isKeyframe) ++keyframes;
    }
    return distances;
}
