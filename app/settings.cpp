/*
 * Builds the map of initial setting values, registers it with a Defaults store and reads the
 * decoding mode back from such a store. Registration has to come before the first read, because
 * the reader here carries no fallback of its own. The caption values sit one level deeper than the
 * rest, under a font name.
 */
#include "app/settings.h"

#include "platform/defaults.h"

namespace {

// The caption settings are kept per font; the table starts with the default font.
const QString kDefaultFontName = QStringLiteral("Helvetica");
// One blank: a window frame that was never saved.
const QString kUnsavedFrame = QStringLiteral(" ");

// Wraps a value in a one-entry map keyed by font, so 0.03f for FontSize2 becomes {"Helvetica":
// 0.03f}. FontName starts from the same constant, so the initial font has an entry in each of
// these maps.
QVariantMap forDefaultFont(const QVariant& value) {
    return {{kDefaultFontName, value}};
}

// Fixes the variant's type as a 64-bit integer; a bare literal 1 would be held as an int.
QVariant integer(qint64 value) { return QVariant(value); }

}  // namespace

QVariantMap registeredSettingDefaults() {
    return {
        {QStringLiteral("FontName"), kDefaultFontName},
        {QStringLiteral("IsFontBold2"), forDefaultFont(false)},
        {QStringLiteral("FontSize2"), forDefaultFont(0.03f)},
        {QStringLiteral("CaptionSpacing2"), forDefaultFont(1.0f)},
        {QStringLiteral("CaptionMargin2"), forDefaultFont(0.1f)},
        {QStringLiteral("IsGPUAccForFF"), integer(1)},
        {QStringLiteral("Is10bitModeForFF"), integer(1)},
        {QStringLiteral("Volume"), 1.0f},
        {QStringLiteral("IsShowInspector"), false},
        {QStringLiteral("IsShowPlaylist"), false},
        {QStringLiteral("MainWindowFrameMono"), kUnsavedFrame},
        {QStringLiteral("MainWindowFrameDual"), kUnsavedFrame},
        {QStringLiteral("InspectorWindowFrameMono"), kUnsavedFrame},
        {QStringLiteral("InspectorWindowFrameDual"), kUnsavedFrame},
        {QStringLiteral("PlaylistWindowFrameMono"), kUnsavedFrame},
        {QStringLiteral("PlaylistWindowFrameDual"), kUnsavedFrame},
        {QStringLiteral("AutoPlay"), integer(1)},
        {QStringLiteral("AspectRatio"), QStringLiteral("SAR")},
        {QStringLiteral("Awesome"), integer(0)},
        {QStringLiteral("AnotherDefaultColor"), integer(0)},
        {QStringLiteral("TextEncodingPopUpItem2"), integer(3)},
        {QStringLiteral("IsShowMessage"), true},
        {QStringLiteral("IsFastSeeking"), false},
        {QStringLiteral("DecodingPopUpItem"), integer(kFFDecodingMode)},
        {QStringLiteral("WhereURLData"), QByteArray()},
        {QStringLiteral("QRWRecentIsFolder"), false},
        {QStringLiteral("QRWRecentFdFlsData"), QByteArray()},
        {QStringLiteral("QRWTotalFdFlsData"), QByteArray()},
    };
}

void registerSettingDefaults(Defaults& defaults) {
    defaults.registerDefaults(registeredSettingDefaults());
}

// Until another value is stored this yields 1, since the registered table holds kFFDecodingMode
// under this key.
int currentDecodingMode(const Defaults& defaults) {
    return int(defaults.integerForKey(QStringLiteral("DecodingPopUpItem")));
}

int currentDecodingMode() {
    return currentDecodingMode(Defaults::standard());
}
