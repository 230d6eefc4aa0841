// The caption section of the preferences: font, bold, size, line spacing and
// margin. Every value but the font name is kept per caption font, and every
// change reaches the captions on screen at the next caption tick.
#include "app/ui/app_controller.h"

#include "controller/ui/preferences.h"
#include "controller/ui/preferences_slider.h"
#include "platform/defaults.h"
#include "subtitles/caption_layout.h"
#include "subtitles/my_subtitle.h"
#include "subtitles/ui/caption_control_rules.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

namespace {

// The font button shows the caption font at this size, the font panel opens at this one.
constexpr double kFontButtonPointSize = 14.0;
constexpr double kFontPanelPointSize = 12.0;
// A message cleared by a font change goes almost at once.
constexpr double kClearedMessageSeconds = 0.01;

const QString kFontNameSetting = QStringLiteral("FontName");

void showQuietly(PreferenceSlider* slider, QLabel* field, double value, const char* format) {
    if (slider) {
        const QSignalBlocker quiet(slider);
        slider->setDoubleValue(value);
    }
    if (field) field->setText(QString::asprintf(format, value));
}

// The family's own name for the face of this weight and slant ("Book" rather
// than "Normal"): the font panel selects the first face of its list for a
// style name the family does not have.
void nameTheFace(QFont& font) {
    const QString family = font.family();
    const QStringList styles = QFontDatabase::styles(family);
    if (styles.contains(QFontDatabase::styleString(font))) return;
    QString best;
    for (const QString& style : styles) {
        if (QFontDatabase::italic(family, style) != font.italic() || QFontDatabase::weight(family, style) != font.weight())
            continue;
        if (best.isEmpty() || style.size() < best.size()) best = style;
    }
    if (!best.isEmpty()) font.setStyleName(best);
}

QFont storedCaptionFont(double pointSize) {
    QFont font = captions::captionFontFromName(Defaults::standard().stringForKey(kFontNameSetting));
    font.setPointSizeF(pointSize);
    nameTheFace(font);
    return font;
}

}  // namespace

void AppController::refreshCaptionValuesInPrefernces() {
    if (!preferences().isPreferencesOpened()) return;
    setNameAtFontNameButtonWithNewFont(storedCaptionFont(kFontButtonPointSize));
    if (QCheckBox* bold = preferences().isFontBoldCheck()) {
        const QSignalBlocker quiet(bold);
        bold->setChecked(valueForCPFSetting(captions::kBoldSetting) != 0.0);
    }
    const Preferences& p = preferences();
    showQuietly(p.fontSizeSlider(), p.fontSizeTF(), valueForCPFSetting(captions::kSizeSetting) * 100.0, "%.1f");
    showQuietly(p.captionSpacingSlider(), p.captionSpacingTF(), valueForCPFSetting(captions::kSpacingSetting), "%.1f");
    showQuietly(p.captionMarginSlider(), p.captionMarginTF(), valueForCPFSetting(captions::kMarginSetting) * 100.0,
                "%.0f");
}

void AppController::clickCaptionSpacingSlider(double value) {
    const double spacing = captions::spacingFromSlider(value);
    if (QLabel* field = preferences().captionSpacingTF()) field->setText(QString::asprintf("%.1f", spacing));
    saveValue(spacing, captions::kSpacingSetting);
    if (!iSubtitle) return;
    iSubtitle->setSpacingPF(float(spacing));
    iSubtitle->resetSortedIdx();
}

void AppController::clickCaptionMarginSlider(double value) {
    if (QLabel* field = preferences().captionMarginTF()) field->setText(QString::asprintf("%.0f", value));
    saveValue(value / 100.0, captions::kMarginSetting);
    if (!iSubtitle) return;
    iSubtitle->setMarginPF(float(value / 100.0));
    iSubtitle->resetSortedIdx();
}

void AppController::clickFontSizeSlider(double value) {
    if (QLabel* field = preferences().fontSizeTF()) field->setText(QString::asprintf("%.1f", value));
    saveValue(value / 100.0, captions::kSizeSetting);
    if (!iSubtitle) return;
    iSubtitle->setSizePF(float(value / 100.0));
    setFrameSizeToCaption(captionViewSize());
    iSubtitle->resetSortedIdx();
}

void AppController::clickIsFontBoldCheck(int state) {
    const bool bold = state != 0;
    saveValue(bold ? 1.0 : 0.0, captions::kBoldSetting);
    if (!iSubtitle) return;
    iSubtitle->setBoldPF(bold);
    setStrokeWidthToCaption();
    iSubtitle->resetSortedIdx();
}

void AppController::clickPrefFontNameButton() {
    if (!fontPanel) {
        fontPanel = new QFontDialog(preferences().window());
        fontPanel->setObjectName(QStringLiteral("fontPanel"));
        fontPanel->setOption(QFontDialog::NoButtons);
        connect(fontPanel, &QFontDialog::currentFontChanged, this, &AppController::changeFont);
    }
    {
        const QSignalBlocker quiet(fontPanel);
        fontPanel->setCurrentFont(storedCaptionFont(kFontPanelPointSize));
    }
    fontPanel->show();
    fontPanel->raise();
}

void AppController::changeFont(const QFont& font) {
    Defaults& defaults = Defaults::standard();
    const QString oldName = defaults.stringForKey(kFontNameSetting);
    const QString newName = captions::captionFontName(font);
    const bool newHasValues = defaults.dictionaryForKey(captions::kBoldSetting).contains(newName);
    if (captions::isNewFaceOfSameFamily(captions::familyOfCaptionFontName(oldName),
                                        captions::familyOfCaptionFontName(newName), newHasValues)) {
        QList<double> values;
        for (const QString& key : captions::kPerFontSettings) values.append(valueForCPFSetting(key));
        defaults.setObject(newName, kFontNameSetting);
        for (int i = 0; i < captions::kPerFontSettings.size(); ++i) saveValue(values[i], captions::kPerFontSettings[i]);
    } else {
        defaults.setObject(newName, kFontNameSetting);
    }
    refreshCaptionValuesInPrefernces();
    removeAllTextLayer();
    if (iSubtitle) {
        const bool wasBold = iSubtitle->boldPF();
        iSubtitle->setFNamePF(newName);
        iSubtitle->setBoldPF(valueForCPFSetting(captions::kBoldSetting) != 0.0);
        iSubtitle->setSizePF(float(valueForCPFSetting(captions::kSizeSetting)));
        iSubtitle->setSpacingPF(float(valueForCPFSetting(captions::kSpacingSetting)));
        iSubtitle->setMarginPF(float(valueForCPFSetting(captions::kMarginSetting)));
        setFrameSizeToCaption(captionViewSize());
        // The new font's bold value may differ: the outlines follow it too.
        if (iSubtitle->boldPF() != wasBold) setStrokeWidthToCaption();
        iSubtitle->resetSortedIdx();
    }
    showMessageThenHide(QStringLiteral(" "), kClearedMessageSeconds);
}
