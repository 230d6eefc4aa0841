// The caption menu's and the control bar's caption actions: delays with the
// delay label, the captions' height, the alternative default colour,
// hiding and showing, and the text encoding from the menu and the pop-up.
#include "app/ui/app_controller.h"

#include "controller/ui/movie_control_view.h"
#include "controller/ui/preferences_slider.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"
#include "subtitles/ui/caption_control_rules.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// How long a caption action's on-screen message stays.
constexpr double kMessageSeconds = 1.5;

// Holds a position in the encoding menu, separators counted, not an encoding's list index.
const QString kEncodingSetting = QStringLiteral("TextEncodingPopUpItem2");
// 1 selects the alternative colour; any other value counts as the normal one.
const QString kAnotherColourSetting = QStringLiteral("AnotherDefaultColor");

// messageKey picks the first text; the second is the same for every refusal.
void refuse(const QString& messageKey) {
    Alerts::show({localized(messageKey), localized(QStringLiteral("NOTCHANGEENCCONT")), {}, AlertStyle::Warning});
}

// Each message adds one to keyCountClick and schedules one restoreHiddenMsgTextLayer, so counts
// and calls stay paired. The lambda keeps a reference, so the controller must still exist when it
// runs.
void hideMessageLater(AppController& c) {
    ++c.keyCountClick;
    c.scheduleAfter(kMessageSeconds, [&c] { c.restoreHiddenMsgTextLayer(); });
}

}  // namespace

// Later means a negative step, because the label divides by -1000: a delay of -500 reads "0.5".
// The menu variants also show the text on screen.
void AppController::clickShowLaterMenu(QAction*) {
    doCaptionDelayPlus(-captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(true);
}

void AppController::clickShowEarlyMenu(QAction*) {
    doCaptionDelayPlus(captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(true);
}

// The bar's buttons pass false: only the label beside them changes, and no message has to be
// hidden afterwards.
void AppController::clickLaterCaptionButton() {
    doCaptionDelayPlus(-captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(false);
}

void AppController::clickEarlyCaptionButton() {
    doCaptionDelayPlus(captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(false);
}

// Does nothing without a subtitle. The delays are copied into the playlist entry after delayPlus,
// so that the entry receives what the subtitle holds once the step is made.
void AppController::doCaptionDelayPlus(qint32 milliseconds) {
    if (!iSubtitle) return;
    iSubtitle->delayPlus(milliseconds);
    currentEntry().reOpenDelayDic = delaysOfVariantMap(iSubtitle->reOpenDelayDic());
    iSubtitle->resetSortedIdx();
}

void AppController::refreshSubSecondLabelMsgTextLayer(bool withMessage) {
    if (iSubtitle) {
        // One text serves both delays: -500 and -1000 give "0.5 1.0", while equal delays are shown
        // once.
        const QString text = captions::delayLabelText(iSubtitle->fstDelay(), iSubtitle->sndDelay());
        if (MovieControlView* bar = movieControlBar()) bar->subSecondLabel->setText(text);
        if (withMessage) setStringAtMsgTextLayer(text);
    }
    if (withMessage) hideMessageLater(*this);
}

void AppController::clickPositionUpMenu(QAction*) { positionUpDown(true); }

void AppController::clickPositionDownMenu(QAction*) { positionUpDown(false); }

// The margin is a fraction, but the slider, the field and the message show hundredths: 0.10 moved
// up is stored as 0.11 and shown as "11". At either limit the value stays put and is still
// displayed.
void AppController::positionUpDown(bool up) {
    const double margin = captions::steppedCaptionMargin(valueForCPFSetting(captions::kMarginSetting), up);
    const QString shown = QString::asprintf("%.0f", margin * 100.0);
    if (captionMarginSlider) {
        // Keeps the slider from reporting this move as the user's own; the value is saved once,
        // below.
        const QSignalBlocker quiet(captionMarginSlider);
        captionMarginSlider->setDoubleValue(margin * 100.0);
    }
    if (captionMarginTF) captionMarginTF->setText(shown);
    saveValue(margin, captions::kMarginSetting);
    setStringAtMsgTextLayer(shown);
    if (iSubtitle) {
        iSubtitle->setMarginPF(float(margin));
        iSubtitle->resetSortedIdx();
    }
    hideMessageLater(*this);
}

// True only when all the conditions hold together: a movie is loaded, the playlist is empty, and
// the caption timer exists and is running. Callers ask before they store a setting, so a refusal
// leaves the stored value as it was.
bool AppController::isCaptionReloadRefused() {
    return isAnyMovieLoaded() && isPlaylistEmpty() && captionTimer && captionTimer->isActive();
}

void AppController::clickAnotherDefaultColorMenu(QAction* sender) {
    Defaults& defaults = Defaults::standard();
    const bool another = defaults.integerForKey(kAnotherColourSetting) == 1;
    if (isCaptionReloadRefused()) {
        // A checkable QAction flips its mark by itself when clicked, so a refusal has to set it
        // back to the stored state.
        if (sender) sender->setChecked(another);
        refuse(QStringLiteral("NOTCHANGEDEFCOL"));
        return;
    }
    // changeAndApplyTextEncoding takes no arguments, so the new choice is stored before it is
    // called.
    defaults.setObject(another ? 0 : 1, kAnotherColourSetting);
    if (sender) sender->setChecked(!another);
    changeAndApplyTextEncoding();
}

// Toggles on isCaptionON, read once at the start because the flag itself changes further down. The
// menu title names the next action and the message the one just done: after hiding they are
// SHOW_CAPTION and HIDE.
void AppController::clickHideCaptionMenu(QAction* sender) {
    const bool hide = isCaptionON;
    for (const auto& layer : {rootBackTextLayer, rootForeTextLayer, rootTopBackTextLayer, rootTopForeTextLayer})
        if (layer) layer->hidden = hide;
    if (sender) sender->setText(localized(hide ? QStringLiteral("SHOW_CAPTION") : QStringLiteral("HIDE_CAPTION")));
    setStringAtMsgTextLayer(localized(hide ? QStringLiteral("HIDE") : QStringLiteral("SHOW")));
    isCaptionON = !hide;
    setNeedsDisplay();
    hideMessageLater(*this);
}

void AppController::clickChangeTextEncoding(QAction*) {
    if (isCaptionReloadRefused()) {
        refuse(QStringLiteral("NOTCHANGEENC"));
        return;
    }
    Defaults& defaults = Defaults::standard();
    // The stored position is the one in force: the pop-up shows it only once
    // the preferences have been opened.
    const int next = captions::nextEncodingMenuPosition(int(defaults.integerForKey(kEncodingSetting)));
    if (textEncodingPUBT) {
        // The old position is still stored here. If clickTextEncodingPUBT heard this change, it
        // would store and apply the encoding itself, and the lines below would do so again.
        const QSignalBlocker quiet(textEncodingPUBT);
        textEncodingPUBT->setCurrentIndex(next);
    }
    setStringAtMsgTextLayer(captions::encodingMenuItems().at(std::size_t(next)).title.trimmed());
    defaults.setObject(next, kEncodingSetting);
    changeAndApplyTextEncoding();
    hideMessageLater(*this);
}

void AppController::clickTextEncodingPUBT(int index) {
    Defaults& defaults = Defaults::standard();
    const int stored = int(defaults.integerForKey(kEncodingSetting));
    // Choosing the position already stored causes no reload and no refusal.
    if (index == stored) return;
    if (isCaptionReloadRefused()) {
        refuse(QStringLiteral("NOTCHANGEENC"));
        if (textEncodingPUBT) {
            const QSignalBlocker quiet(textEncodingPUBT);
            // The pop-up already shows the refused choice, so it is put back to the stored
            // position, without signalling another change.
            textEncodingPUBT->setCurrentIndex(stored);
        }
        return;
    }
    defaults.setObject(index, kEncodingSetting);
    changeAndApplyTextEncoding();
}
