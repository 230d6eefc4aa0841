// The caption section of the preferences: font, bold, size, line spacing and
// margin. Every value but the font name is kept per caption font, and every
// change reaches the captions on screen at the next caption tick.
#include "subtitles/ui/caption_controller.h"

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
// The two sizes are for these widgets alone; the size of the captions on screen is a separate
// setting, kept as a fraction.
constexpr double kFontPanelPointSize = 12.0;
// A message cleared by a font change goes almost at once.
constexpr double kClearedMessageSeconds = 0.01;

// Names the stored font whose values are read and written, so its place in the order of steps
// matters in changeFont.
const QString kFontNameSetting = QStringLiteral("FontName");

// Sets a slider and its text field from one value. The setter may be empty and the field may be
// null, and then that half is skipped. The format must take exactly one double.
void showQuietly(const std::function<void(double)>& setSliderQuietly, QLabel* field, double value,
                 const char* format) {
    if (setSliderQuietly) setSliderQuietly(value);
    if (field) field->setText(QString::asprintf(format, value));
}

// The family's own name for the face of this weight and slant ("Book" rather
// than "Normal"): the font panel selects the first face of its list for a
// style name the family does not have.
void nameTheFace(QFont& font) {
    const QString family = font.family();
    const QStringList styles = QFontDatabase::styles(family);
    // A style the family really has is left alone, so the search below runs just for a name made
    // up from weight and slant.
    if (styles.contains(QFontDatabase::styleString(font))) return;
    QString best;
    for (const QString& style : styles) {
        // A face must match in both slant and weight, so an italic or a bolder face does not come
        // in as a near match.
        if (QFontDatabase::italic(family, style) != font.italic() || QFontDatabase::weight(family, style) != font.weight())
            continue;
        // Among matching faces the shortest name wins, as the plainest one: "Book" with 4 letters
        // beats "Condensed Book" with 14. On equal length the earlier one stays.
        if (best.isEmpty() || style.size() < best.size()) best = style;
    }
    // With no matching face the font keeps what it had, and the panel chooses by itself.
    if (!best.isEmpty()) font.setStyleName(best);
}

// Builds the stored caption font at a size given by the caller, for showing it in the preferences.
QFont storedCaptionFont(double pointSize) {
    QFont font = captions::captionFontFromName(Defaults::standard().stringForKey(kFontNameSetting));
    font.setPointSizeF(pointSize);
    nameTheFace(font);
    return font;
}

}  // namespace

void CaptionController::refreshCaptionValuesInPrefernces() {
    if (!needs_.isPreferencesOpened()) return;
    needs_.showFontOnFontNameButton(storedCaptionFont(kFontButtonPointSize));
    if (QCheckBox* bold = controls_.isFontBoldCheck) {
        // setChecked announces a change of state, which here comes from the program and not from
        // the user.
        const QSignalBlocker quiet(bold);
        bold->setChecked(valueForCPFSetting(captions::kBoldSetting) != 0.0);
    }
    // Size and margin are stored as fractions and shown as percentages: 0.045 gives 4.5 on the
    // slider and "4.5" in the field. Spacing is shown as it is stored.
    showQuietly(controls_.setFontSizeSliderQuietly, controls_.fontSizeTF,
                valueForCPFSetting(captions::kSizeSetting) * 100.0, "%.1f");
    showQuietly(controls_.setCaptionSpacingSliderQuietly, controls_.captionSpacingTF,
                valueForCPFSetting(captions::kSpacingSetting), "%.1f");
    showQuietly(controls_.setCaptionMarginSliderQuietly, controls_.captionMarginTF,
                valueForCPFSetting(captions::kMarginSetting) * 100.0, "%.0f");
}

void CaptionController::clickCaptionSpacingSlider(double value) {
    // The field, the store and the captions all get this converted value, not the raw slider
    // position.
    const double spacing = captions::spacingFromSlider(value);
    if (controls_.captionSpacingTF) controls_.captionSpacingTF->setText(QString::asprintf("%.1f", spacing));
    saveValue(spacing, captions::kSpacingSetting);
    if (!iSubtitle_) return;
    iSubtitle_->setSpacingPF(float(spacing));
    // Comes after the new value is set, so that the captions are taken up again with it.
    iSubtitle_->resetSortedIdx();
}

void CaptionController::clickCaptionMarginSlider(double value) {
    if (controls_.captionMarginTF) controls_.captionMarginTF->setText(QString::asprintf("%.0f", value));
    // The slider counts in percent, so 8 is stored and applied as 0.08.
    saveValue(value / 100.0, captions::kMarginSetting);
    if (!iSubtitle_) return;
    iSubtitle_->setMarginPF(float(value / 100.0));
    iSubtitle_->resetSortedIdx();
}

void CaptionController::clickFontSizeSlider(double value) {
    if (controls_.fontSizeTF) controls_.fontSizeTF->setText(QString::asprintf("%.1f", value));
    saveValue(value / 100.0, captions::kSizeSetting);
    if (!iSubtitle_) return;
    iSubtitle_->setSizePF(float(value / 100.0));
    // The frame size is worked out again from the view size once the new font size is in place,
    // and before the captions are reset.
    setFrameSizeToCaption(captionViewSize());
    iSubtitle_->resetSortedIdx();
}

void CaptionController::clickIsFontBoldCheck(int state) {
    // Any state but zero counts as bold; the value is stored as 1.0 or 0.0 because the settings
    // hold doubles.
    const bool bold = state != 0;
    saveValue(bold ? 1.0 : 0.0, captions::kBoldSetting);
    if (!iSubtitle_) return;
    iSubtitle_->setBoldPF(bold);
    // The outline width depends on bold, so it is set after the bold value.
    setStrokeWidthToCaption();
    iSubtitle_->resetSortedIdx();
}

// Null until the font button has been clicked for the first time.
QFontDialog* CaptionController::fontPanel() const { return fontPanel_; }

void CaptionController::clickPrefFontNameButton() {
    // The panel is made on the first click and then reused, so changeFont is connected once and
    // runs once for a choice.
    if (!fontPanel_) {
        fontPanel_ = new QFontDialog(needs_.preferencesWindow());
        fontPanel_->setObjectName(QStringLiteral("fontPanel"));
        // Without OK and Cancel there is nothing to confirm: a choice takes effect as soon as it
        // is made.
        fontPanel_->setOption(QFontDialog::NoButtons);
        connect(fontPanel_, &QFontDialog::currentFontChanged, this, &CaptionController::changeFont);
    }
    {
        // Setting the current font emits currentFontChanged, which would run changeFont as if the
        // user had chosen the stored font again. The block ends before the panel is shown.
        const QSignalBlocker quiet(fontPanel_);
        fontPanel_->setCurrentFont(storedCaptionFont(kFontPanelPointSize));
    }
    fontPanel_->show();
    fontPanel_->raise();
}

void CaptionController::changeFont(const QFont& font) {
    Defaults& defaults = Defaults::standard();
    const QString oldName = defaults.stringForKey(kFontNameSetting);
    const QString newName = captions::captionFontName(font);
    // The bold dictionary answers for all four settings: a font found there counts as having
    // values of its own.
    const bool newHasValues = defaults.dictionaryForKey(captions::kBoldSetting).contains(newName);
    if (captions::isNewFaceOfSameFamily(captions::familyOfCaptionFontName(oldName),
                                        captions::familyOfCaptionFontName(newName), newHasValues)) {
        QList<double> values;
        // The values are read while the old name is still stored and saved after the new one is,
        // since both calls work on the stored font. Swapping these steps would read the new face's
        // values instead of carrying the old ones over.
        for (const QString& key : captions::kPerFontSettings) values.append(valueForCPFSetting(key));
        defaults.setObject(newName, kFontNameSetting);
        for (int i = 0; i < captions::kPerFontSettings.size(); ++i) saveValue(values[i], captions::kPerFontSettings[i]);
    } else {
        defaults.setObject(newName, kFontNameSetting);
    }
    // Runs after the name is stored, so the controls show the values of the new font.
    refreshCaptionValuesInPrefernces();
    removeAllTextLayer();
    if (iSubtitle_) {
        // Read before the new bold value is set, for the comparison further down.
        const bool wasBold = iSubtitle_->boldPF();
        iSubtitle_->setFNamePF(newName);
        iSubtitle_->setBoldPF(valueForCPFSetting(captions::kBoldSetting) != 0.0);
        iSubtitle_->setSizePF(float(valueForCPFSetting(captions::kSizeSetting)));
        iSubtitle_->setSpacingPF(float(valueForCPFSetting(captions::kSpacingSetting)));
        iSubtitle_->setMarginPF(float(valueForCPFSetting(captions::kMarginSetting)));
        setFrameSizeToCaption(captionViewSize());
        // The new font's bold value may differ: the outlines follow it too.
        if (iSubtitle_->boldPF() != wasBold) setStrokeWidthToCaption();
        iSubtitle_->resetSortedIdx();
    }
    needs_.showMessageThenHide(QStringLiteral(" "), kClearedMessageSeconds);
}
