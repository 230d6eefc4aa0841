/*
 * Turns FFmpeg's numeric identifiers into display text. Codec and pixel format numbers are
 * searched for in constant tables; sample formats are asked of libavutil at run time. A number
 * found nowhere becomes kNone, so callers get printable text whatever they pass.
 */
#include "engine/ffmpeg_names.h"

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

#include <span>

namespace {

struct EnumName {
    int value;
    const char* name;
};

// Generated at configure time from the installed headers (ffmpeg_enum_tables.cmake).
constexpr EnumName kCodecIdNames[] = {
#include "codec_id_names.inc"
};

constexpr EnumName kPixelFormatNames[] = {
#include "pixel_format_names.inc"
};

// The two 10-bit formats the engine converts itself read as the inspector shows them.
constexpr EnumName kShownPixelFormatNames[] = {
    {AV_PIX_FMT_YUV420P10LE, "YUV420P 10-bit"},
    {AV_PIX_FMT_YUV444P10LE, "YUV444P 10-bit"},
};

const char* lookUp(std::span<const EnumName> table, int value) {
    for (const EnumName& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return nullptr;
}

const QString kNone = QStringLiteral("NONE");

}  // namespace

QString nameOfCodecID(int codecId) {
    const char* name = lookUp(kCodecIdNames, codecId);
    return name ? QString::fromLatin1(name) : kNone;
}

QString nameOfPixelFormat(int pixelFormat) {
    const char* name = lookUp(kShownPixelFormatNames, pixelFormat);
    // The short table is searched first so that its 10-bit wording wins; other formats fall
    // through to the generated names.
    if (!name) name = lookUp(kPixelFormatNames, pixelFormat);
    return name ? QString::fromLatin1(name) : kNone;
}

QString nameOfSampleFormat(int sampleFormat) {
    // Gives null for a number outside the enumeration, -1 included.
    const char* name = av_get_sample_fmt_name(static_cast<AVSampleFormat>(sampleFormat));
    return name ? QString::fromLatin1(name).toUpper() : kNone;
}
