// Opening the preferences window with the stored settings shown, closing it,
// the message check box and the font-name button's title.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/decoding_mode_rules.h"
#include "controller/ui/preferences_titles.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/sandbox_access.h"
#include "playlist/ui/playlist_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <mutex>
#include <QFontMetricsF>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The blocker lasts until the function returns, so neither call tells a listener that the user
// changed something. A control that has not been built is passed over.
void showChecked(QCheckBox* box, bool checked, bool enabled) {
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
    box->setEnabled(enabled);
}

void select(QComboBox* popUp, qint64 index) {
    if (!popUp) return;
    const QSignalBlocker quiet(popUp);
    popUp->setCurrentIndex(static_cast<int>(index));
}

// The where folder's title and tool tip; a folder stored but not yet
// resolved is resolved (and its access started) first.
void showWhereFolder(AppController& c) {
    if (!c.whereButton) return;
    // A stored folder is resolved only if it still exists on disk. Otherwise whereURL stays empty
    // and the button says that none is chosen.
    if (!c.playlist()->whereFolder().whereURL && c.playlist()->whereFolder().whereAbsoluteURL &&
        QDir(c.playlist()->whereFolder().whereAbsoluteURL->toLocalFile()).exists())
        c.playlist()->restoreWhereFolder();
    // Asked again because the restore above may have filled whereURL, or may have left it empty.
    if (!c.playlist()->whereFolder().whereURL) {
        c.whereButton->setText(localized(QStringLiteral("WHERENOTCHOOSED")));
        c.whereButton->setToolTip(QString());
        return;
    }
    const QString path = c.playlist()->whereFolder().whereURL->toLocalFile();
    c.setStringAtWhereButton(path);
    c.whereButton->setToolTip(path);
}

}  // namespace

void AppController::clickPreferenceMenu(QAction*) {
    if (pWindow->isVisible()) {
        pWindow->close();
        return;
    }
    // Set before the caption refresh, which does nothing while this flag is false.
    isPreferencesOpened = true;
    refreshCaptionControlsOfPreferences();
    Defaults& defaults = Defaults::standard();
    showChecked(isShowMessageCheck, defaults.boolForKey(QStringLiteral("IsShowMessage")), true);
    const int mode = currentDecodingMode(defaults);
    select(decodingPUBT, mode);
    // Only a stored 1 counts as on. The mode then decides, together with these two values, what
    // each box shows and whether it can be clicked.
    const DecodingControls controls =
        decodingControlsForMode(mode, defaults.integerForKey(QStringLiteral("IsGPUAccForFF")) == 1,
                                defaults.integerForKey(QStringLiteral("Is10bitModeForFF")) == 1);
    showChecked(isGPUAccCheck, controls.gpuChecked, controls.gpuEnabled);
    showChecked(is10bitModeCheck, controls.tenBitChecked, controls.tenBitEnabled);
    showChecked(isFastSeekingCheck, defaults.boolForKey(QStringLiteral("IsFastSeeking")), true);
    select(textEncodingPUBT, defaults.integerForKey(QStringLiteral("TextEncodingPopUpItem2")));
    if (playlist()) showWhereFolder(*this);
    pWindow->show();
    pWindow->raise();
}

// While the player quits, the flag keeps its value, so a window open at that moment still counts
// as opened.
void AppController::willClosePreferences(const Notification&) {
    if (!isWillTerminateNotified) isPreferencesOpened = false;
}

// Any state but 0 counts as on. Turning messages off also removes those already on the picture.
void AppController::clickIsShowMessageCheck(int state) {
    const bool show = state != 0;
    Defaults::standard().setObject(show, QStringLiteral("IsShowMessage"));
    if (!show) removeMessageLayers();
}

void AppController::clickIsFastSeekingCheck(int state) {
    const bool fast = state != 0;
    Defaults::standard().setObject(fast, QStringLiteral("IsFastSeeking"));
    // The setting is stored before the lock is taken, so the movie lock covers only the engine
    // call.
    std::lock_guard movie(movieMutex);
    myGLLayer->setIsFastSeeking(fast);
}

// Measured in the new font itself, since the button draws its title in it. A name of 20 characters
// that is too wide is first cut to 16 and "...", then to 15, until it fits 170 points.
void AppController::setNameAtFontNameButtonWithNewFont(const QFont& font) {
    if (!fontNameButton) return;
    const QFontMetricsF metrics(font);
    fontNameButton->setFont(font);
    fontNameButton->setText(
        fontButtonTitle(displayNameOfFont(font), [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }));
}

void AppController::refreshCaptionControlsOfPreferences() {
    if (isPreferencesOpened) refreshCaptionValuesInPrefernces();
}
