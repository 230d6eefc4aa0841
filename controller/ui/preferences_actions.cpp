// Opening the preferences window with the stored settings shown, closing it,
// the message and fast-seeking check boxes and the font-name button's title.
#include "controller/ui/preferences.h"

#include "app/settings.h"
#include "controller/decoding_mode_rules.h"
#include "controller/ui/preferences_titles.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/localized.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPushButton>
#include <QSignalBlocker>
#include <mutex>

namespace {

void showChecked(QCheckBox* box, bool checked, bool enabled) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
    box->setEnabled(enabled);
}

void select(QComboBox* popUp, qint64 index) {
    const QSignalBlocker quiet(popUp);
    popUp->setCurrentIndex(static_cast<int>(index));
}

}  // namespace

void Preferences::clickPreferenceMenu() {
    if (window_->isVisible()) {
        window_->close();
        return;
    }
    isPreferencesOpened_ = true;
    emit captionControlsShown();
    showStoredSettings();
    showWhereFolder();
    window_->show();
    window_->raise();
}

void Preferences::showStoredSettings() {
    Defaults& defaults = Defaults::standard();
    showChecked(isShowMessageCheck_, defaults.boolForKey(QStringLiteral("IsShowMessage")), true);
    const int mode = currentDecodingMode(defaults);
    select(decodingPUBT_, mode);
    const DecodingControls controls =
        decodingControlsForMode(mode, defaults.integerForKey(QStringLiteral("IsGPUAccForFF")) == 1,
                                defaults.integerForKey(QStringLiteral("Is10bitModeForFF")) == 1);
    showChecked(isGPUAccCheck_, controls.gpuChecked, controls.gpuEnabled);
    showChecked(is10bitModeCheck_, controls.tenBitChecked, controls.tenBitEnabled);
    showChecked(isFastSeekingCheck_, defaults.boolForKey(QStringLiteral("IsFastSeeking")), true);
    select(textEncodingPUBT_, defaults.integerForKey(QStringLiteral("TextEncodingPopUpItem2")));
}

void Preferences::showWhereFolder() {
    const std::optional<QString> path = needs_.whereFolderPath();
    if (!path) {
        whereButton_->setText(localized(QStringLiteral("WHERENOTCHOOSED")));
        whereButton_->setToolTip(QString());
        return;
    }
    needs_.setStringAtWhereButton(*path);
    whereButton_->setToolTip(*path);
}

void Preferences::willClosePreferences() {
    if (!needs_.isWillTerminateNotified()) isPreferencesOpened_ = false;
}

void Preferences::clickIsShowMessageCheck(int state) {
    const bool show = state != 0;
    Defaults::standard().setObject(show, QStringLiteral("IsShowMessage"));
    if (!show) emit messagesTurnedOff();
}

void Preferences::clickIsFastSeekingCheck(int state) {
    const bool fast = state != 0;
    Defaults::standard().setObject(fast, QStringLiteral("IsFastSeeking"));
    std::lock_guard movie(movieMutex_);
    engine_.setIsFastSeeking(fast);
}

void Preferences::setNameAtFontNameButtonWithNewFont(const QFont& font) {
    const QFontMetricsF metrics(font);
    fontNameButton_->setFont(font);
    const auto widthOf = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    fontNameButton_->setText(fontButtonTitle(displayNameOfFont(font), widthOf));
}
