/*
 * Builds the text layers over the picture and decides when they go. A new file name or message
 * drops the old pair, builds two layers with makeOverlayLayer(), gives both the same constraints
 * and passes them to insertPair(), which places them and asks for a repaint. Each scheduled hiding
 * of a message raises keyCountClick_ and lowers it again when it runs. The count-down is a single
 * layer with its own fade, and the loading ring is a separate widget that is only started and
 * stopped here.
 */
#include "window/ui/overlays.h"

#include "controller/display_name.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "window/ui/loading_indicator.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QVariantAnimation>
#include <QWidget>

namespace {

constexpr double kFileNameLeftInset = 70;     // clear of the window buttons
constexpr double kFileNameTopInset = 3;
constexpr double kFileNameReservedWidth = 90; // the window buttons and a margin
constexpr double kFileNameBackStroke = -7;    // outline and fill, percent of the font size
constexpr double kFileNameForeStroke = -2;
constexpr double kShadowOpacity = 0.5;
constexpr double kShadowRadius = 1.6;

constexpr double kMessageTopInset = 18;
constexpr double kMessageMinimumFontSize = 14;
constexpr double kMessageFontPerWidth = 0.0175;  // grows with the picture
constexpr double kMessageBackStroke = -5;
constexpr double kMessageBackOpacity = 0.2;
const QColor kMessageColor(255, 127, 0);        // orange

constexpr double kCountDownFontPerHeight = 0.3;
const QColor kCountDownColor(181, 225, 149);
constexpr double kCountDownShadowRadius = 8;
constexpr int kCountDownFadeMs = 1100;
constexpr double kCountDownFadeTo = 0.8;

QFont controlFont() { return QApplication::font(); }

// Text and font are set before the frame, which takes its size from preferredSize(). The origin is
// provisional: the callers add constraints that place the layer.
std::shared_ptr<TextLayer> makeOverlayLayer(const StyledText& text, const QFont& font) {
    auto layer = TextLayer::make();
    layer->text = text;
    layer->defaultFont = font;
    layer->alignment = Qt::AlignHCenter;
    layer->frame = QRectF(QPointF(0, 0), layer->preferredSize());
    return layer;
}

StyledText styled(const QString& text, const QColor& fill, const QColor& stroke, double strokeWidth) {
    StyledText result;
    TextAttributes attributes;
    attributes.fillColor = fill;
    attributes.strokeColor = stroke;
    // A width of 0 leaves the attribute unset, as for the message's fill and the count-down.
    if (strokeWidth != 0) attributes.strokeWidth = strokeWidth;
    result.append(text, attributes);
    return result;
}

// Takes the member by reference and empties it, so later null tests see that the layer is gone.
void removeLayer(std::shared_ptr<TextLayer>& layer) {
    if (!layer) return;
    layer->removeFromSuperlayer();
    layer.reset();
}

void hideIfShown(const std::shared_ptr<TextLayer>& layer) {
    if (layer && !layer->hidden) layer->hidden = true;
}

}  // namespace

Overlays::Overlays(std::shared_ptr<Layer> root, QWidget* contentView, QWidget* indicatorParent, Needs needs)
    : root_(std::move(root)), contentView_(contentView), needs_(std::move(needs)) {
    // The parent widget owns the indicator; the QPointer turns null if the parent deletes it
    // first.
    if (indicatorParent) indicator_ = new LoadingIndicator(indicatorParent);
}

// Defined here because the header only forward-declares QVariantAnimation, and the unique_ptr
// needs the complete type to delete it.
Overlays::~Overlays() = default;

void Overlays::insertPair(std::shared_ptr<TextLayer>& back, std::shared_ptr<TextLayer>& fore, OverlaySlot backSlot,
                          OverlaySlot foreSlot) {
    // The back layer goes in first, so if both indexes are past the end and append, the fill still
    // lands above its outline.
    insertAtSlot(*root_, back, backSlot);
    insertAtSlot(*root_, fore, foreSlot);
    needs_.setNeedsDisplay();
}

void Overlays::setStringAtFileNameLayer(const QString& name) {
    // Read before the old pair is removed, so a new name does not reveal a title that was hidden.
    const bool wasHidden = rootForeFileNameLayer_ ? rootForeFileNameLayer_->hidden : false;
    removeLayer(rootBackFileNameLayer_);
    removeLayer(rootForeFileNameLayer_);
    const bool hidden = name.isNull() ? true : wasHidden;

    QString text = name.isNull() ? QStringLiteral(" ") : nameWithoutExtension(name);
    if (text == QLatin1String(" ")) {
        // A null name takes this path too: its pair is hidden but holds the last name, ready for
        // setFileNameLayersHidden(false).
        if (!finalFileNameStringAtTitle_.isEmpty()) text = finalFileNameStringAtTitle_;
    } else {
        // Kept before shortening, so a later call with " " fits the whole name to the width of
        // that moment.
        finalFileNameStringAtTitle_ = text;
    }
    const QFont font = controlFont();
    const QFontMetricsF metrics(font);
    // A root 640 wide leaves 640 - 90 = 550 for the name, measured in the font the layers use.
    const double available = root_->frame.width() - kFileNameReservedWidth;
    text = shortenedFileNameToFit(text, available, [&](const QString& t) { return metrics.horizontalAdvance(t); });
    text += QStringLiteral("\n ");

    rootBackFileNameLayer_ = makeOverlayLayer(styled(text, Qt::black, Qt::black, kFileNameBackStroke), font);
    rootForeFileNameLayer_ = makeOverlayLayer(styled(text, Qt::white, Qt::white, kFileNameForeStroke), font);
    rootForeFileNameLayer_->shadowOpacity = kShadowOpacity;
    rootForeFileNameLayer_->shadowRadius = kShadowRadius;
    for (const auto& layer : {rootBackFileNameLayer_, rootForeFileNameLayer_}) {
        layer->hidden = hidden;
        layer->addConstraint({LayerAttribute::MinX, LayerAttribute::MinX, kFileNameLeftInset});
        layer->addConstraint({LayerAttribute::MaxY, LayerAttribute::MaxY, -kFileNameTopInset});
    }
    insertPair(rootBackFileNameLayer_, rootForeFileNameLayer_, OverlaySlot::FileNameBack, OverlaySlot::FileNameFore);
}

// Only sets the flags; unlike the message methods it does not call setNeedsDisplay().
void Overlays::setFileNameLayersHidden(bool hidden) {
    for (const auto& layer : {rootBackFileNameLayer_, rootForeFileNameLayer_})
        if (layer) layer->hidden = hidden;
}

void Overlays::removeMessageLayers() {
    removeLayer(rootBackMsgTextLayer_);
    removeLayer(rootForeMsgTextLayer_);
    needs_.setNeedsDisplay();
}

// Keeps the pair and leaves keyCountClick_ alone, so pending hidings still run and count down.
void Overlays::hideMessageLayersIfShown() {
    hideIfShown(rootBackMsgTextLayer_);
    hideIfShown(rootForeMsgTextLayer_);
    needs_.setNeedsDisplay();
}

void Overlays::setStringAtMsgTextLayer(const QString& text) {
    // Read for every message, so a changed setting takes effect with the next one.
    if (!Defaults::standard().boolForKey(QStringLiteral("IsShowMessage"))) {
        removeMessageLayers();
        return;
    }
    removeLayer(rootBackMsgTextLayer_);
    removeLayer(rootForeMsgTextLayer_);
    const QString shown = text.isNull() ? QStringLiteral(" ") : text;
    QFont font = controlFont();
    const double width = contentView_ ? contentView_->width() : root_->frame.width();
    // At a width of 1280 this gives 1280 * 0.0175 = 22.4 points; below 800 the minimum of 14
    // applies.
    font.setPointSizeF(std::max(kMessageMinimumFontSize, width * kMessageFontPerWidth));

    QColor back(Qt::black);
    back.setAlphaF(kMessageBackOpacity);
    rootBackMsgTextLayer_ = makeOverlayLayer(styled(shown, back, back, kMessageBackStroke), font);
    rootForeMsgTextLayer_ = makeOverlayLayer(styled(shown, kMessageColor, kMessageColor, 0), font);
    rootForeMsgTextLayer_->shadowOpacity = kShadowOpacity;
    rootForeMsgTextLayer_->shadowRadius = kShadowRadius;
    for (const auto& layer : {rootBackMsgTextLayer_, rootForeMsgTextLayer_}) {
        layer->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX});
        layer->addConstraint({LayerAttribute::MaxY, LayerAttribute::MaxY, -kMessageTopInset});
    }
    insertPair(rootBackMsgTextLayer_, rootForeMsgTextLayer_, OverlaySlot::MessageBack, OverlaySlot::MessageFore);
}

// Only the last of the pending hidings hides: an earlier one finds a later
// message still counted and leaves it up.
void Overlays::restoreHiddenMsgTextLayer() {
    // With a 5-second message followed at once by a 1-second one, the count is 2. The short hiding
    // reads 2, lowers it to 1 and returns; the long one reads 1 and hides, so the second message
    // stays up for the full 5 seconds.
    const int pending = keyCountClick_--;
    if (pending != 1) return;
    for (const auto& layer : {rootBackMsgTextLayer_, rootForeMsgTextLayer_})
        if (layer) layer->hidden = true;
    needs_.setNeedsDisplay();
}

void Overlays::hideMessageAfter(double seconds) {
    ++keyCountClick_;
    // The task may outlive this object, so it holds a QPointer and does nothing once that is null.
    needs_.scheduleAfter(seconds, [self = QPointer<Overlays>(this)] {
        if (self) self->restoreHiddenMsgTextLayer();
    });
}

void Overlays::showMessageThenHide(const QString& text, double seconds) {
    setStringAtMsgTextLayer(text);
    hideMessageAfter(seconds);
}

void Overlays::displayCountDownNumber(const QString& number) {
    removeCountDownTextLayer();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setItalic(true);
    font.setWeight(QFont::Light);
    const double size = static_cast<float>(root_->frame.height() * kCountDownFontPerHeight);
    // A root 400 high gives 120 points; the lower bound keeps the size positive, as QFont
    // requires, when the root has no height.
    font.setPointSizeF(std::max(1.0, size));
    countDownTextLayer_ = makeOverlayLayer(styled(number, kCountDownColor, kCountDownColor, 0), font);
    // Replaces the preferred size with a square whose side is the font size.
    countDownTextLayer_->frame = QRectF(0, 0, size, size);
    countDownTextLayer_->shadowColor = kCountDownColor;
    countDownTextLayer_->shadowOpacity = 1.0;
    countDownTextLayer_->shadowRadius = kCountDownShadowRadius;
    countDownTextLayer_->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX});
    countDownTextLayer_->addConstraint({LayerAttribute::MidY, LayerAttribute::MidY});
    insertAtSlot(*root_, countDownTextLayer_, OverlaySlot::CountDown);

    countDownFade_ = std::make_unique<QVariantAnimation>();
    countDownFade_->setStartValue(1.0);
    countDownFade_->setEndValue(kCountDownFadeTo);
    countDownFade_->setDuration(kCountDownFadeMs);
    // A weak pointer, so the animation does not keep a removed layer alive.
    std::weak_ptr<TextLayer> fading = countDownTextLayer_;
    // Opacity runs from 1.0 through 0.9 at 550 ms to 0.8, where it stays until the next number or
    // a removal.
    connect(countDownFade_.get(), &QVariantAnimation::valueChanged, this, [this, fading](const QVariant& v) {
        if (auto layer = fading.lock()) {
            layer->opacity = v.toDouble();
            needs_.setNeedsDisplay();
        }
    });
    countDownFade_->start();
    needs_.setNeedsDisplay();
}

void Overlays::removeCountDownTextLayer() {
    // The fade stops first, so it no longer changes the layer being removed.
    if (countDownFade_) countDownFade_->stop();
    countDownFade_.reset();
    if (!countDownTextLayer_) return;
    // Code still holding the shared pointer then sees a blank, hidden layer.
    countDownTextLayer_->text = StyledText(QStringLiteral(" "));
    countDownTextLayer_->hidden = true;
    removeLayer(countDownTextLayer_);
    needs_.setNeedsDisplay();
}

void Overlays::startLoadingPI() {
    // Starts are not counted: after two of them, a single stop hides the ring.
    if (!indicator_ || indicator_->isVisible()) return;
    indicator_->startAnimation();
}

void Overlays::stopLoadingPI() {
    performOnMainThread([self = QPointer<Overlays>(this)] {
        // Tested inside the task, on the main thread, where this object may already be gone.
        if (self) self->stopLPI();
    }, true);
}

void Overlays::stopLPI() {
    if (indicator_) indicator_->stopAnimation();
}
