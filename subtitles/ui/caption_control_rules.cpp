#include "subtitles/ui/caption_control_rules.h"

#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"

#include <algorithm>

namespace captions {

namespace {

// Per-font values of a font that has none stored.
constexpr double kFallbackBold = 0.0;
constexpr double kFallbackSize = 0.03;
constexpr double kFallbackSpacing = 1.0;
constexpr double kFallbackMargin = 0.1;

// The margin moves in hundredths of the view height, up to nine tenths.
constexpr double kMarginStep = 0.01;
constexpr double kMarginMaximum = 0.9;
constexpr double kMarginMinimum = 0.0;

// Spacing values this close to zero are taken as zero.
constexpr double kSpacingDeadZone = 0.1;

// List rows of this many characters or more are shortened in the middle.
constexpr int kLongestLabel = 45;
constexpr int kLabelHead = 33;
constexpr int kLabelTail = 11;
const QString kEllipsis = QString(QChar(0x2026));

// The inspector grows by one row pitch per further label and this much more;
// the list's top is this much above the old bottom edge.
constexpr int kListExtraHeight = 22;
constexpr int kListTopAboveOldBottom = 2;

QString secondsText(qint32 delay) {
    if (delay == 0) return QStringLiteral("0.0");
    return QString::asprintf("%0.1f", delay / -1000.0);
}

}  // namespace

double cpfFallbackValue(const QString& key) {
    if (key == kBoldSetting) return kFallbackBold;
    if (key == kSizeSetting) return kFallbackSize;
    if (key == kSpacingSetting) return kFallbackSpacing;
    if (key == kMarginSetting) return kFallbackMargin;
    return 0.0;
}

QString delayLabelText(qint32 fstDelay, qint32 sndDelay) {
    const qint32 f = fstDelay == kUnsetDelay ? 0 : fstDelay;
    const qint32 s = sndDelay == kUnsetDelay ? 0 : sndDelay;
    QString text = secondsText(f);
    if (s != f && s != kNoSndDelay) text += QStringLiteral(" ") + secondsText(s);
    return text;
}

double steppedCaptionMargin(double margin, bool up) {
    if (up) return std::min(margin + kMarginStep, kMarginMaximum);
    return std::max(margin - kMarginStep, kMarginMinimum);
}

int nextEncodingMenuPosition(int position) {
    int next = position + 1;
    if (next >= kEncodingMenuItemCount) next = 0;
    if (isEncodingMenuSeparator(next)) ++next;
    return next;
}

double spacingFromSlider(double value) {
    return value > -kSpacingDeadZone && value < kSpacingDeadZone ? 0.0 : value;
}

QString shortenedCaptionLabel(const QString& label) {
    if (label.size() <= kLongestLabel) return label;
    return label.left(kLabelHead) + kEllipsis + label.right(kLabelTail);
}

CaptionListGeometry captionListGeometry(int oldHeight, int labelCount) {
    const int further = std::max(0, labelCount - 1);
    CaptionListGeometry geometry;
    geometry.windowHeight = oldHeight + kCaptionRowPitch * further + kListExtraHeight;
    geometry.top = oldHeight - kListTopAboveOldBottom;
    geometry.listHeight = kCaptionRowPitch * further + kCaptionRowHeight;
    return geometry;
}

bool isNewFaceOfSameFamily(const QString& oldFamily, const QString& newFamily, bool newHasValues) {
    return oldFamily == newFamily && !newHasValues;
}

}  // namespace captions
