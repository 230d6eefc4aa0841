/*
 * Decides which containers and sound formats native mode accepts, composes the bulleted alert
 * texts, and computes the count-down number and the permitted rate. The functions depend only on
 * their arguments and constants; the text builders nest, with failureInformativeText choosing
 * between the two-bullet and three-bullet forms.
 */
#include "controller/native_rules.h"

#include "controller/inspector_rules.h"

#include <QStringList>

namespace {

// The count-down starts at this number and ends the loading when it would reach 0.
constexpr int kCountDownStart = 10;
// The platform player plays these sound formats; every other one is named in an alert.
const QStringList kNativeSoundFormats = {QStringLiteral("AAC"), QStringLiteral("ALAC")};
const QStringList kNativeModeExtensions = {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"),
                                           QStringLiteral("avi"), QStringLiteral("m2ts")};
const QString kBullet = QStringLiteral("\u2219 ");

}  // namespace

bool isNativeModeExtension(const QString& extension) {
    return kNativeModeExtensions.contains(extension.toLower());
}

QString unSupportedAudioCodecsInVideoFileOnNativeMode(const QVariantMap& tracks) {
    // Without an "audiotrack" entry this is an empty map, and the result is a null string.
    const QVariantMap audio = tracks.value(QStringLiteral("audiotrack")).toMap();
    QString collected;
    for (const QString& key : sortedAudioTrackKeys(tracks)) {
        const QString name = audio.value(key).toMap().value(QStringLiteral("codecname")).toString();
        if (kNativeSoundFormats.contains(name) || collected.contains(name)) continue;
        collected += collected.isEmpty() ? name : QStringLiteral(", ") + name;
    }
    return collected.isEmpty() ? QString() : collected;
}

// The cast cuts toward zero, so a number holds for a full second: 0.9 s gives 10 + 0 = 10, 1.0 s
// gives 9, 9.9 s gives 1 and 10.0 s gives 0.
int countDownNumber(double elapsedSeconds) { return kCountDownStart + static_cast<int>(-elapsedSeconds); }

QString bulletText(const QString& first, const QString& second) {
    return kBullet + first + QLatin1Char('\n') + kBullet + second;
}

QString bulletTextWithList(const QString& first, const QString& second, const QString& list, const QString& third) {
    return kBullet + first + QLatin1Char('\n') + bulletTextOfList(second, list, third);
}

QString bulletTextOfList(const QString& first, const QString& list, const QString& second) {
    return kBullet + first + QStringLiteral(" (") + list + QStringLiteral(")\n") + kBullet + second;
}

QString failureInformativeText(const QString& description, const QString& unsupportedCodecs,
                               const QString& formatsNotSupported, const QString& advice) {
    if (unsupportedCodecs.isEmpty()) return bulletText(description, advice);
    // The codecs go into the parentheses after the second bullet, hence the order of arguments
    // differs from this function's own.
    return bulletTextWithList(description, formatsNotSupported, unsupportedCodecs, advice);
}

NativeRateApplied applicableNativeRate(float requested, bool playsBackwards) {
    // With no backwards playback, -2 becomes a rate of 0 with the refusal flag set; 0 and positive
    // rates pass unchanged, without an upper limit.
    if (requested < 0.0f && !playsBackwards) return {0.0f, true};
    return {requested, false};
}
