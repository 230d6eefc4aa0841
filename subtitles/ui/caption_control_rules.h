// The rules behind the caption controls, as plain functions: the per-font
// settings and their fall-backs, the delay label, the position steps, the
// encoding menu's cycling, the inspector list's geometry and labels, and what
// a change of caption font keeps.
//
// Thread: any (no state).
#pragma once

#include <QString>
#include <QStringList>

namespace captions {

// Settings that hold one value per caption font (font name -> value).
inline const QString kBoldSetting = QStringLiteral("IsFontBold2");
inline const QString kSizeSetting = QStringLiteral("FontSize2");
inline const QString kSpacingSetting = QStringLiteral("CaptionSpacing2");
inline const QString kMarginSetting = QStringLiteral("CaptionMargin2");
inline const QStringList kPerFontSettings = {kBoldSetting, kSizeSetting, kSpacingSetting, kMarginSetting};

// The value a per-font setting has for a font it holds nothing for.
double cpfFallbackValue(const QString& key);

// Delays step by half a second; a negative step shows captions later.
inline constexpr qint32 kCaptionDelayStepMs = 500;

// The control bar's delay label: the first entry's delay in seconds (positive:
// later), then the second entry's when the two differ.
QString delayLabelText(qint32 fstDelay, qint32 sndDelay);

// The caption margin one step up or down, kept between 0.0 and 0.9.
double steppedCaptionMargin(double margin, bool up);

// The encoding menu position after the given one, past separators, wrapping.
int nextEncodingMenuPosition(int position);

// A spacing slider value near zero is zero.
double spacingFromSlider(double value);

// One row of the inspector's caption list, shortened to fit its cell.
QString shortenedCaptionLabel(const QString& label);

// Where the caption list goes in the inspector (points from the top), for
// labelCount labels after the sound list has sized the window to oldHeight.
struct CaptionListGeometry {
    int windowHeight = 0;
    int top = 0;          // of the heading and of the first row
    int listHeight = 0;   // the check boxes' block
};
CaptionListGeometry captionListGeometry(int oldHeight, int labelCount);
inline constexpr int kCaptionRowPitch = 16;  // 14-point rows, 2 apart
inline constexpr int kCaptionRowHeight = 14;

// A change of caption font, by name (captionFontName): whether the per-font
// values of the font in force are copied to the new one first. They are for a
// new face of the same family that has no values of its own yet.
bool isNewFaceOfSameFamily(const QString& oldFamily, const QString& newFamily, bool newHasValues);

}  // namespace captions
