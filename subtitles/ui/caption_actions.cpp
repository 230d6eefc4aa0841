// The caption menu's and the control bar's caption actions: delays with the
// delay label, the captions' height, the alternative default colour,
// hiding and showing, and the text encoding from the menu and the pop-up.
#include "subtitles/ui/caption_controller.h"

#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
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

const QString kEncodingSetting = QStringLiteral("TextEncodingPopUpItem2");
const QString kAnotherColourSetting = QStringLiteral("AnotherDefaultColor");

void refuse(const QString& messageKey) {
    Alerts::show({localized(messageKey), localized(QStringLiteral("NOTCHANGEENCCONT")), {}, AlertStyle::Warning});
}

}  // namespace

void CaptionController::hideMessageLater() { needs_.hideMessageAfter(kMessageSeconds); }

void CaptionController::clickShowLaterMenu(QAction*) {
    doCaptionDelayPlus(-captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(true);
}

void CaptionController::clickShowEarlyMenu(QAction*) {
    doCaptionDelayPlus(captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(true);
}

void CaptionController::clickLaterCaptionButton() {
    doCaptionDelayPlus(-captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(false);
}

void CaptionController::clickEarlyCaptionButton() {
    doCaptionDelayPlus(captions::kCaptionDelayStepMs);
    refreshSubSecondLabelMsgTextLayer(false);
}

void CaptionController::doCaptionDelayPlus(qint32 milliseconds) {
    if (!iSubtitle_) return;
    iSubtitle_->delayPlus(milliseconds);
    emit captionDelaysChanged(iSubtitle_->reOpenDelayDic());
    iSubtitle_->resetSortedIdx();
}

void CaptionController::refreshSubSecondLabelMsgTextLayer(bool withMessage) {
    if (iSubtitle_) {
        const QString text = captions::delayLabelText(iSubtitle_->fstDelay(), iSubtitle_->sndDelay());
        if (controls_.subSecondLabel) controls_.subSecondLabel->setText(text);
        if (withMessage) needs_.setStringAtMsgTextLayer(text);
    }
    if (withMessage) hideMessageLater();
}

void CaptionController::clickPositionUpMenu(QAction*) { positionUpDown(true); }

void CaptionController::clickPositionDownMenu(QAction*) { positionUpDown(false); }

void CaptionController::positionUpDown(bool up) {
    const double margin = captions::steppedCaptionMargin(valueForCPFSetting(captions::kMarginSetting), up);
    const QString shown = QString::asprintf("%.0f", margin * 100.0);
    if (controls_.setCaptionMarginSliderQuietly) controls_.setCaptionMarginSliderQuietly(margin * 100.0);
    if (controls_.captionMarginTF) controls_.captionMarginTF->setText(shown);
    saveValue(margin, captions::kMarginSetting);
    needs_.setStringAtMsgTextLayer(shown);
    if (iSubtitle_) {
        iSubtitle_->setMarginPF(float(margin));
        iSubtitle_->resetSortedIdx();
    }
    hideMessageLater();
}

bool CaptionController::isCaptionReloadRefused() {
    return needs_.isAnyMovieLoaded() && needs_.isPlaylistEmpty() && captionTimer_ && captionTimer_->isActive();
}

void CaptionController::clickAnotherDefaultColorMenu(QAction* sender) {
    Defaults& defaults = Defaults::standard();
    const bool another = defaults.integerForKey(kAnotherColourSetting) == 1;
    if (isCaptionReloadRefused()) {
        if (sender) sender->setChecked(another);
        refuse(QStringLiteral("NOTCHANGEDEFCOL"));
        return;
    }
    defaults.setObject(another ? 0 : 1, kAnotherColourSetting);
    if (sender) sender->setChecked(!another);
    changeAndApplyTextEncoding();
}

void CaptionController::clickHideCaptionMenu(QAction* sender) {
    const bool hide = isCaptionON_;
    for (const auto& layer : {rootBackTextLayer_, rootForeTextLayer_, rootTopBackTextLayer_, rootTopForeTextLayer_})
        if (layer) layer->hidden = hide;
    if (sender) sender->setText(localized(hide ? QStringLiteral("SHOW_CAPTION") : QStringLiteral("HIDE_CAPTION")));
    needs_.setStringAtMsgTextLayer(localized(hide ? QStringLiteral("HIDE") : QStringLiteral("SHOW")));
    isCaptionON_ = !hide;
    needs_.setNeedsDisplay();
    hideMessageLater();
}

void CaptionController::clickChangeTextEncoding(QAction*) {
    if (isCaptionReloadRefused()) {
        refuse(QStringLiteral("NOTCHANGEENC"));
        return;
    }
    Defaults& defaults = Defaults::standard();
    // The stored position is the one in force: the pop-up shows it only once
    // the preferences have been opened.
    const int next = captions::nextEncodingMenuPosition(int(defaults.integerForKey(kEncodingSetting)));
    if (QComboBox* popUp = controls_.textEncodingPUBT) {
        const QSignalBlocker quiet(popUp);
        popUp->setCurrentIndex(next);
    }
    needs_.setStringAtMsgTextLayer(captions::encodingMenuItems().at(std::size_t(next)).title.trimmed());
    defaults.setObject(next, kEncodingSetting);
    changeAndApplyTextEncoding();
    hideMessageLater();
}

void CaptionController::clickTextEncodingPUBT(int index) {
    Defaults& defaults = Defaults::standard();
    const int stored = int(defaults.integerForKey(kEncodingSetting));
    if (index == stored) return;
    if (isCaptionReloadRefused()) {
        refuse(QStringLiteral("NOTCHANGEENC"));
        if (QComboBox* popUp = controls_.textEncodingPUBT) {
            const QSignalBlocker quiet(popUp);
            popUp->setCurrentIndex(stored);
        }
        return;
    }
    defaults.setObject(index, kEncodingSetting);
    changeAndApplyTextEncoding();
}
