// Connecting the caption controls, once at start-up: the caption menu items,
// the control bar's delay buttons and the caption section of the preferences
// window. The items stay disabled until a caption load enables them
// (setEnableControlAboutCaption), except the encoding item.
#include "subtitles/ui/caption_controller.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

bool CaptionController::install(Controls controls) {
    if (isInstalled_) return false;
    isInstalled_ = true;
    controls_ = std::move(controls);
    connectMenuItems();
    connectButtonsAndPreferences();
    return true;
}

void CaptionController::connectMenuItems() {
    const struct {
        const char* name;
        void (CaptionController::*handler)(QAction*);
    } items[] = {
        {"showLaterMenuItem", &CaptionController::clickShowLaterMenu},
        {"showEarlyMenuItem", &CaptionController::clickShowEarlyMenu},
        {"positionUpMenuItem", &CaptionController::clickPositionUpMenu},
        {"positionDownMenuItem", &CaptionController::clickPositionDownMenu},
        {"anotherDefaultColorMenuItem", &CaptionController::clickAnotherDefaultColorMenu},
        {"hideCaptionMenuItem", &CaptionController::clickHideCaptionMenu},
        {"changeTextEncodingMenuItem", &CaptionController::clickChangeTextEncoding},
    };
    for (const auto& [name, handler] : items)
        needs_.setCommandHandler(QString::fromLatin1(name), [this, handler = handler](QAction* item) { (this->*handler)(item); });
    if (QAction* item = needs_.menuAction(QStringLiteral("changeTextEncodingMenuItem"))) item->setEnabled(true);
}

// Only what the user does: the program sets these with their signals blocked.
// The sliders' changes come from their owner, which knows their type.
void CaptionController::connectButtonsAndPreferences() {
    if (controls_.laterCaptionButton)
        connect(controls_.laterCaptionButton, &QAbstractButton::clicked, this, [this] { clickLaterCaptionButton(); });
    if (controls_.earlyCaptionButton)
        connect(controls_.earlyCaptionButton, &QAbstractButton::clicked, this, [this] { clickEarlyCaptionButton(); });
    if (controls_.fontNameButton)
        connect(controls_.fontNameButton, &QPushButton::clicked, this, [this] { clickPrefFontNameButton(); });
    if (controls_.isFontBoldCheck)
        connect(controls_.isFontBoldCheck, &QCheckBox::clicked, this, [this](bool on) { clickIsFontBoldCheck(on ? 1 : 0); });
    if (controls_.textEncodingPUBT)
        connect(controls_.textEncodingPUBT, &QComboBox::activated, this, &CaptionController::clickTextEncodingPUBT);
}
