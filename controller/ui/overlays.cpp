// The overlays over the picture: the entry's name along the top, short
// messages near the top centre, the native-mode count-down in the middle and
// the loading indicator. Every text overlay is a pair: a back layer that draws
// the outline and a fore layer that draws the fill, made anew for every text.
#include "app/ui/app_controller.h"

#include "app/ui/loading_indicator.h"
#include "controller/display_name.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// Root-layer indices of the overlays.
constexpr int kBackFileNameIndex = 3;
// Each fore layer sits one index above its back layer, so that the fill is drawn over the outline.
constexpr int kForeFileNameIndex = 4;
constexpr int kBackMessageIndex = 9;
constexpr int kForeMessageIndex = 10;
constexpr int kCountDownIndex = 14;

constexpr double kFileNameLeftInset = 70;     // clear of the window buttons
constexpr double kFileNameTopInset = 3;
constexpr double kFileNameReservedWidth = 90; // the window buttons and a margin
constexpr double kFileNameBackStroke = -7;    // outline and fill, percent of the font size
constexpr double kFileNameForeStroke = -2;
constexpr double kShadowOpacity = 0.5;
constexpr double kShadowRadius = 1.6;

constexpr double kMessageTopInset = 18;
constexpr double kMessageMinimumFontSize = 14;
// The minimum of 14 applies up to a width of 800; at 1280 the size is 1280 * 0.0175 = 22.4.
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

// The text and font are set before the preferred size is asked for, since the frame is sized from
// them. The origin is only a start; callers place the layer with constraints.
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
    // A width of 0 leaves the attribute unset, so the text is drawn without a stroke setting of
    // its own.
    if (strokeWidth != 0) attributes.strokeWidth = strokeWidth;
    result.append(text, attributes);
    return result;
}

// Takes the pointer by reference and empties it, so a later call for the same overlay does
// nothing.
void removeLayer(std::shared_ptr<TextLayer>& layer) {
    if (!layer) return;
    layer->removeFromSuperlayer();
    layer.reset();
}

}  // namespace

// A null name hides the overlay but still builds its layers, with the last known title as their
// text. Any other name keeps the visibility the old layers had.
void AppController::setStringAtFileNameLayer(const QString& name) {
    // Must be read before the old layers are removed. With no layer yet, the result is false and a
    // real name is shown.
    const bool wasHidden = rootForeFileNameLayer ? rootForeFileNameLayer->hidden : false;
    removeLayer(rootBackFileNameLayer);
    removeLayer(rootForeFileNameLayer);
    const bool hidden = name.isNull() ? true : wasHidden;

    QString text = name.isNull() ? QStringLiteral(" ") : nameWithoutExtension(name);
    if (text == QLatin1String(" ")) {
        if (!finalFileNameStringAtTitle.isEmpty()) text = finalFileNameStringAtTitle;
    } else {
        // Stored before shortening, so a later call with a null name starts from the full title
        // and fits it to the width of that moment.
        finalFileNameStringAtTitle = text;
    }
    const QFont font = controlFont();
    const QFontMetricsF metrics(font);
    // In a layer 800 wide, 710 remain for the name.
    const double available = rootLayer->frame.width() - kFileNameReservedWidth;
    text = shortenedFileNameToFit(text, available, [&](const QString& t) { return metrics.horizontalAdvance(t); });
    // Added after the fitting, so the extra line takes no part in the width measurement.
    text += QStringLiteral("\n ");

    rootBackFileNameLayer = makeOverlayLayer(styled(text, Qt::black, Qt::black, kFileNameBackStroke), font);
    rootForeFileNameLayer = makeOverlayLayer(styled(text, Qt::white, Qt::white, kFileNameForeStroke), font);
    rootForeFileNameLayer->shadowOpacity = kShadowOpacity;
    rootForeFileNameLayer->shadowRadius = kShadowRadius;
    for (const auto& layer : {rootBackFileNameLayer, rootForeFileNameLayer}) {
        layer->hidden = hidden;
        layer->addConstraint({LayerAttribute::MinX, LayerAttribute::MinX, kFileNameLeftInset});
        layer->addConstraint({LayerAttribute::MaxY, LayerAttribute::MaxY, -kFileNameTopInset});
    }
    // The back layer goes in first, so that the fore layer's index counts it as already present.
    rootLayer->insertSublayer(rootBackFileNameLayer, kBackFileNameIndex);
    rootLayer->insertSublayer(rootForeFileNameLayer, kForeFileNameIndex);
    setNeedsDisplay();
}

void AppController::removeMessageLayers() {
    removeLayer(rootBackMsgTextLayer);
    removeLayer(rootForeMsgTextLayer);
    setNeedsDisplay();
}

// Puts up a message without a time limit; showMessageThenHide() adds the hiding.
void AppController::setStringAtMsgTextLayer(const QString& text) {
    // With messages switched off, one already on screen is taken down too. The hide scheduled by
    // showMessageThenHide() still runs later, and copes with the missing layers.
    if (!Defaults::standard().boolForKey(QStringLiteral("IsShowMessage"))) {
        removeMessageLayers();
        return;
    }
    removeLayer(rootBackMsgTextLayer);
    removeLayer(rootForeMsgTextLayer);
    const QString shown = text.isNull() ? QStringLiteral(" ") : text;
    QFont font = controlFont();
    // The size is fixed when the message is made; a message already shown keeps its font when the
    // window is resized.
    const double width = contentView ? contentView->width() : rootLayer->frame.width();
    font.setPointSizeF(std::max(kMessageMinimumFontSize, width * kMessageFontPerWidth));

    QColor back(Qt::black);
    back.setAlphaF(kMessageBackOpacity);
    rootBackMsgTextLayer = makeOverlayLayer(styled(shown, back, back, kMessageBackStroke), font);
    rootForeMsgTextLayer = makeOverlayLayer(styled(shown, kMessageColor, kMessageColor, 0), font);
    rootForeMsgTextLayer->shadowOpacity = kShadowOpacity;
    rootForeMsgTextLayer->shadowRadius = kShadowRadius;
    for (const auto& layer : {rootBackMsgTextLayer, rootForeMsgTextLayer}) {
        layer->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX});
        layer->addConstraint({LayerAttribute::MaxY, LayerAttribute::MaxY, -kMessageTopInset});
    }
    rootLayer->insertSublayer(rootBackMsgTextLayer, kBackMessageIndex);
    rootLayer->insertSublayer(rootForeMsgTextLayer, kForeMessageIndex);
    setNeedsDisplay();
}

void AppController::restoreHiddenMsgTextLayer() {
    // keyCountClick counts the hides still pending, and only the last one to fire acts. With two
    // messages of 1.5 s shown at 0 s and 1 s, the hide at 1.5 s finds 2 and leaves the second
    // message alone; the one at 2.5 s finds 1 and hides it.
    const int pending = keyCountClick--;
    if (pending != 1) return;
    // The layers are only hidden, not released; the next message replaces them.
    for (const auto& layer : {rootBackMsgTextLayer, rootForeMsgTextLayer})
        if (layer) layer->hidden = true;
    setNeedsDisplay();
}

void AppController::showMessageThenHide(const QString& text, double seconds) {
    setStringAtMsgTextLayer(text);
    // Each increment must be matched by exactly one scheduled hide, or the count never meets 1 at
    // the right moment and messages vanish early or stay.
    ++keyCountClick;
    scheduleAfter(seconds, [this] { restoreHiddenMsgTextLayer(); });
}

void AppController::displayCountDownNumber(const QString& number) {
    // Also stops the previous fade, so there is at most one number and one running animation.
    removeCountDownTextLayer();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setItalic(true);
    font.setWeight(QFont::Light);
    const double size = static_cast<float>(rootLayer->frame.height() * kCountDownFontPerHeight);
    // Qt requires a point size above 0, which a root layer without height would not give. At a
    // height of 720 the size is 216.
    font.setPointSizeF(std::max(1.0, size));
    countDownTextLayer = makeOverlayLayer(styled(number, kCountDownColor, kCountDownColor, 0), font);
    // Replaces the frame measured from the text with a square whose side is the font size, which
    // the constraints below then centre.
    countDownTextLayer->frame = QRectF(0, 0, size, size);
    countDownTextLayer->shadowColor = kCountDownColor;
    countDownTextLayer->shadowOpacity = 1.0;
    countDownTextLayer->shadowRadius = kCountDownShadowRadius;
    countDownTextLayer->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX});
    countDownTextLayer->addConstraint({LayerAttribute::MidY, LayerAttribute::MidY});
    rootLayer->insertSublayer(countDownTextLayer, kCountDownIndex);

    countDownFade = std::make_shared<QVariantAnimation>();
    countDownFade->setStartValue(1.0);
    countDownFade->setEndValue(kCountDownFadeTo);
    countDownFade->setDuration(kCountDownFadeMs);
    // The animation holds the layer weakly, so it neither keeps a replaced number alive nor
    // changes the opacity of its successor.
    std::weak_ptr<TextLayer> fading = countDownTextLayer;
    // The controller as context object ends the connection when it is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(countDownFade.get(), &QVariantAnimation::valueChanged, this, [this, fading](const QVariant& v) {
        if (auto layer = fading.lock()) {
            layer->opacity = v.toDouble();
            setNeedsDisplay();
        }
    });
    countDownFade->start();
    setNeedsDisplay();
}

void AppController::removeCountDownTextLayer() {
    // Stopped before the layer goes, so no further opacity steps arrive. Both parts may be
    // missing; calling this with no number shown is harmless.
    if (countDownFade) countDownFade->stop();
    countDownFade.reset();
    if (!countDownTextLayer) return;
    countDownTextLayer->text = StyledText(QStringLiteral(" "));
    countDownTextLayer->hidden = true;
    removeLayer(countDownTextLayer);
    setNeedsDisplay();
}

void AppController::startLoadingPI() {
    auto* indicator = static_cast<LoadingIndicator*>(pi);
    // An indicator already on screen keeps its running animation instead of being started again.
    // The cast is unchecked, so pi must be null or point to a LoadingIndicator.
    if (!indicator || indicator->isVisible()) return;
    indicator->startAnimation();
}

void AppController::stopLoadingPI() {
    // The indicator is a widget and may be touched only on the main thread, so code on other
    // threads must come through here and not call stopLPI() directly.
    performOnMainThread([this] { stopLPI(); }, true);
}

void AppController::stopLPI() {
    if (auto* indicator = static_cast<LoadingIndicator*>(pi)) indicator->stopAnimation();
}
