// The rules of native mode that need no player: which containers it takes,
// which sound formats the platform player is known to play, the count-down
// of the loading watchdog, the texts of its offer alerts, and the rate the
// right-click steps may set.
//
// Thread: any (no shared state).
#pragma once

#include <QString>
#include <QVariantMap>

// "mov", "mp4", "m4v", "avi", "m2ts", in any case.
bool isNativeModeExtension(const QString& extension);

// The loading status of one native load, numbered as the watchdog and the
// completion compare them: above Loading means the loading is over.
enum class NativeLoadStatus { Unknown = 0, Loading = 1, Loaded = 2, Failed = 3, Cancelled = 4 };

// Sound formats in the engine's description other than AAC and ALAC, in
// stream order, each named once ("AC3, DTS"). A null QString when there are
// none (every track plays natively, or there is no sound track).
QString unSupportedAudioCodecsInVideoFileOnNativeMode(const QVariantMap& tracks);

// The number the count-down shows elapsedSeconds after it began: 10 at once,
// 9 after one second, ... A result below 1 means the loading is given up.
int countDownNumber(double elapsedSeconds);

// The informative texts of the native-mode alerts, their bullets and parts
// already localized: "∙ a\n∙ b" and "∙ a\n∙ b (list)\n∙ c" and "∙ b (list)\n∙ c".
QString bulletText(const QString& first, const QString& second);
QString bulletTextWithList(const QString& first, const QString& second, const QString& list, const QString& third);
QString bulletTextOfList(const QString& first, const QString& list, const QString& second);

// The informative text of a failed native load: the failure's description,
// the unsupported sound formats when there are any, and the FF-mode advice.
// Texts are localized by the caller.
QString failureInformativeText(const QString& description, const QString& unsupportedCodecs,
                               const QString& formatsNotSupported, const QString& advice);

// What a right-click rate step may really set on a back end: negative rates
// only where it plays backwards; elsewhere the request becomes a pause and
// the caller says so on screen.
struct NativeRateApplied {
    float rate = 0.0f;
    bool refusedBackwards = false;
};
NativeRateApplied applicableNativeRate(float requested, bool playsBackwards);
