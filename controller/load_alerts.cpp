/*
 * Builds the warning alerts for failed opens, missing sound output and refused mode changes from
 * localization keys, and hands them to Alerts::show. Alerts with two fixed texts go through
 * alertWithKeys; the others fill a file name or extension into their text first.
 */
#include "controller/load_alerts.h"

#include "controller/open_result.h"
#include "platform/alerts.h"
#include "platform/localized.h"

namespace {

void alertWithKeys(const QString& messageKey, const QString& informativeKey) {
    Alerts::show({localized(messageKey), localized(informativeKey), {}, AlertStyle::Warning});
}

}  // namespace

void alertOpenFailure(const QString& result, const QString& fileName) {
    const QString failure = openFailureInformativeText(result);
    QString informative = localized(QStringLiteral("NAMEDFILE")).arg(fileName);
    // Trimmed because the literal text of an open result keeps the blank after its colon; a blank
    // failure text adds no second line.
    if (!failure.trimmed().isEmpty()) informative += QLatin1Char('\n') + failure.trimmed();
    Alerts::show({localized(QStringLiteral("ERROPEN")), informative, {}, AlertStyle::Warning});
}

bool alertNativeModeCannotPlay(const QString& extension) {
    const AlertRequest request{localized(QStringLiteral("NOTYPEFORQT")).arg(extension.toUpper()),
                               localized(QStringLiteral("NOTYPEFORQTCONT")),
                               {QStringLiteral("FFmpeg"), localized(QStringLiteral("CANCEL"))},
                               AlertStyle::Warning};
    // FFmpeg is the first button in the request, so its index is 0; reordering the buttons would
    // invert the answer.
    return Alerts::show(request) == 0;
}

void alertNoAudioUnit() { alertWithKeys(QStringLiteral("NOAUDIOUNIT"), QStringLiteral("NOAUDIOUNITCONT")); }

void alertAudioDecodingError() { alertWithKeys(QStringLiteral("FFADERROR"), QStringLiteral("FFADERRORCONT")); }

void alertDecodingChangeRefused(const QString& messageKey) {
    alertWithKeys(messageKey, QStringLiteral("NOTCHANGEDECCONT"));
}
