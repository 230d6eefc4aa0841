// Connecting the caption controls to the controller, once at start-up: the
// caption menu items, the control bar's delay buttons and the caption
// section of the preferences window. The items stay disabled until a caption
// load enables them (setEnableControlAboutCaption), except the encoding item.
#include "app/ui/app_controller.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/preferences_slider.h"
#include "platform/ui/command_table.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

void connectItem(AppController& c, const char* name, void (AppController::*handler)(QAction*)) {
    c.commands().setHandler(QString::fromLatin1(name), [&c, handler](QAction* item) { (c.*handler)(item); });
}

void connectBarButtons(AppController& c) {
    MovieControlView* bar = c.movieControlBar();
    if (!bar) return;
    if (bar->laterCaptionButton)
        QObject::connect(bar->laterCaptionButton, &QAbstractButton::clicked, &c, [&c] { c.clickLaterCaptionButton(); });
    if (bar->earlyCaptionButton)
        QObject::connect(bar->earlyCaptionButton, &QAbstractButton::clicked, &c, [&c] { c.clickEarlyCaptionButton(); });
}

// Only what the user does: the program sets these with their signals blocked.
void connectPreferences(AppController& c) {
    if (c.fontNameButton)
        QObject::connect(c.fontNameButton, &QPushButton::clicked, &c, [&c] { c.clickPrefFontNameButton(); });
    if (c.isFontBoldCheck)
        QObject::connect(c.isFontBoldCheck, &QCheckBox::clicked, &c, [&c](bool on) { c.clickIsFontBoldCheck(on ? 1 : 0); });
    if (c.fontSizeSlider)
        QObject::connect(c.fontSizeSlider, &PreferenceSlider::doubleValueChanged, &c, &AppController::clickFontSizeSlider);
    if (c.captionSpacingSlider)
        QObject::connect(c.captionSpacingSlider, &PreferenceSlider::doubleValueChanged, &c,
                         &AppController::clickCaptionSpacingSlider);
    if (c.captionMarginSlider)
        QObject::connect(c.captionMarginSlider, &PreferenceSlider::doubleValueChanged, &c,
                         &AppController::clickCaptionMarginSlider);
    if (c.textEncodingPUBT)
        QObject::connect(c.textEncodingPUBT, &QComboBox::activated, &c, &AppController::clickTextEncodingPUBT);
}

}  // namespace

void AppController::installCaptionControls() {
    if (isCaptionControlsInstalled) return;
    isCaptionControlsInstalled = true;
    connectItem(*this, "showLaterMenuItem", &AppController::clickShowLaterMenu);
    connectItem(*this, "showEarlyMenuItem", &AppController::clickShowEarlyMenu);
    connectItem(*this, "positionUpMenuItem", &AppController::clickPositionUpMenu);
    connectItem(*this, "positionDownMenuItem", &AppController::clickPositionDownMenu);
    connectItem(*this, "anotherDefaultColorMenuItem", &AppController::clickAnotherDefaultColorMenu);
    connectItem(*this, "hideCaptionMenuItem", &AppController::clickHideCaptionMenu);
    connectItem(*this, "changeTextEncodingMenuItem", &AppController::clickChangeTextEncoding);
    connectBarButtons(*this);
    connectPreferences(*this);
}
