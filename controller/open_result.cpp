/*
 * Interprets the engine's result string by its leading code and picks the decoder label.
 * openFailureText yields either a localization key or literal text, and openFailureInformativeText
 * resolves that to the text to show.
 */
#include "controller/open_result.h"

#include "platform/localized.h"

#include <array>
#include <utility>

namespace {

constexpr int kCodeLength = 5;
// "-2000: text." keeps " text." : the code and the colon go, the blank stays.
constexpr int kTextStart = 6;
// pixelFormatMode % 100 at or above this is a high bit-depth layout.
constexpr int kHighBitDepthModes = 20;

}  // namespace

bool isOpenSuccess(const QString& result) {
    return result.startsWith(QStringLiteral("+1000"));
}

OpenFailureText openFailureText(const QString& result) {
    static const std::array<std::pair<const char*, const char*>, 5> keyed = {{
        {"-2002", "NOVIDEOTRACK"},
        {"-2003", "NOAUDIOTRACK"},
        {"-2004", "NOVIDEOCODEC"},
        {"-2005", "NOAUDIOCODEC"},
        {"-2008", "NOAUDIOCHNNL"},
    }};
    for (const auto& [code, key] : keyed) {
        if (result.startsWith(QLatin1String(code))) return {QString::fromLatin1(key), {}};
    }
    // With no description the code itself is shown: "-2001: (null)" gives "-2001".
    if (result.endsWith(QStringLiteral(": (null)"))) return {{}, result.left(kCodeLength)};
    if (result.size() >= kTextStart) return {{}, result.mid(kTextStart)};
    // Reached by results shorter than six characters, such as the bare "-3000", which are shown
    // whole.
    return {{}, result};
}

QString openFailureInformativeText(const QString& result) {
    const OpenFailureText text = openFailureText(result);
    return text.localizationKey.isEmpty() ? text.literal : localized(text.localizationKey);
}

QString h264LabelText(const DecoderMarkInputs& in) {
    if (in.accelerationRequested && in.isMacSupportH264Acc) return QStringLiteral("H.264");
    // The remainder ignores the hundreds: 120 gives 20 and qualifies, 119 gives 19 and does not.
    if (in.isFFMode && in.pixelFormatMode % 100 >= kHighBitDepthModes && in.is10bitMode)
        return QStringLiteral("10-bit");
    return QStringLiteral(" ");
}
