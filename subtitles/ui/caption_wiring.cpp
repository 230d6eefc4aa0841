// Connecting the caption controls to the controller, once at start-up: the
// caption menu items, the control bar's delay buttons and the caption
// section of the preferences window. The items stay disabled until a caption
// load enables them (setEnableControlAboutCaption), except the encoding item.
#include "app/ui/app_controller.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/preferences.h"
#include "controller/ui/preferences_slider.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

void connectItem(AppController& c, const char* name, void (AppController::*handler)(QAction*)) {
    QAction* item = c.menuAction(QString::fromLatin1(name));
    if (!item) return;
    QObject::connect(item, &QAction::triggered, &c, [&c, item, handler] { (c.*handler)(item); });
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
    const Preferences& p = c.preferences();
    QObject::connect(p.fontNameButton(), &QPushButton::clicked, &c, [&c] { c.clickPrefFontNameButton(); });
    QObject::connect(p.isFontBoldCheck(), &QCheckBox::clicked, &c, [&c](bool on) { c.clickIsFontBoldCheck(on ? 1 : 0); });
    QObject::connect(p.fontSizeSlider(), &PreferenceSlider::doubleValueChanged, &c, &AppController::clickFontSizeSlider);
    QObject::connect(p.captionSpacingSlider(), &PreferenceSlider::doubleValueChanged, &c,
                     &AppController::clickCaptionSpacingSlider);
    QObject::connect(p.captionMarginSlider(), &PreferenceSlider::doubleValueChanged, &c,
                     &AppController::clickCaptionMarginSlider);
    QObject::connect(p.textEncodingPUBT(), &QComboBox::activated, &c, &AppController::clickTextEncodingPUBT);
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
    if (QAction* item = menuAction(QStringLiteral("changeTextEncodingMenuItem"))) item->setEnabled(true);
    connectBarButtons(*this);
    connectPreferences(*this);
}
