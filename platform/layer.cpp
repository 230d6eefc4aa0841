/*
 * Keeps a tree of layers, places them by their constraints and paints them. Tree edits change
 * superlayer_ and the superlayer's sublayers_ together, so the two stay in step. Layout runs from
 * the top down, because a layer's constraints read the size its superlayer has just been given,
 * and it must run before paint for changed constraints to show. Painting turns bottom-left frames
 * into the painter's downward y at each level. Text layers split their text the same way for
 * measuring and drawing, so the two agree.
 */
#include "platform/layer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

void Layer::insertSublayer(std::shared_ptr<Layer> layer, int index) {
    if (!layer) return;
    // Detaching first keeps a layer in one list at a time, and it must come before the clamp:
    // moving a layer to index 3 of its own list of three finds two left and lands at 2. The
    // shared_ptr parameter keeps the layer alive meanwhile.
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    index = std::clamp(index, 0, static_cast<int>(sublayers_.size()));
    sublayers_.insert(sublayers_.begin() + index, std::move(layer));
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    // The size is read before any detach, so for a layer already in this list it is one too high;
    // the clamp in insertSublayer corrects it.
    insertSublayer(std::move(layer), static_cast<int>(sublayers_.size()));
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    auto& siblings = superlayer_->sublayers_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::shared_ptr<Layer>& l) { return l.get() == this; });
    // Cleared before the erase, since the list may hold the last reference to this layer. The
    // siblings reference belongs to the superlayer and stays valid.
    superlayer_ = nullptr;
    if (it != siblings.end()) siblings.erase(it);  // may release this layer: touch nothing after
}

std::shared_ptr<Layer> Layer::sublayerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(sublayers_.size())) return nullptr;
    return sublayers_[index];
}

int Layer::indexInSuperlayer() const {
    if (!superlayer_) return -1;
    const auto& siblings = superlayer_->sublayers_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

namespace {

// For a superlayer 200 wide and 100 high, MidX gives 100, MaxX 200 and MaxY 100.
double attributeValue(const QRectF& r, LayerAttribute a) {
    switch (a) {
    case LayerAttribute::MinX: return r.left();
    case LayerAttribute::MidX: return r.center().x();
    case LayerAttribute::MaxX: return r.right();
    case LayerAttribute::Width: return r.width();
    case LayerAttribute::MinY: return r.top();  // bottom-left origin: top() is the minimum y
    case LayerAttribute::MidY: return r.center().y();
    case LayerAttribute::MaxY: return r.bottom();
    case LayerAttribute::Height: return r.height();
    }
    return 0.0;
}

// Places one layer inside its superlayer's bounds (origin 0,0). Sizes are set
// first so that edge and centre constraints see the final size.
void applyConstraints(Layer& layer, const QRectF& superBounds) {
    // The starting size, kept on each axis that has no Width or Height constraint; a text layer
    // thus fits its text.
    QSizeF size = layer.preferredSize();
    for (const LayerConstraint& c : layer.constraints()) {
        const double v = attributeValue(superBounds, c.sourceAttribute) * c.scale + c.offset;
        if (c.attribute == LayerAttribute::Width) size.setWidth(v);
        if (c.attribute == LayerAttribute::Height) size.setHeight(v);
    }
    // Starting from the present corner leaves an axis without a position constraint where it was.
    QRectF f(layer.frame.topLeft(), size);
    for (const LayerConstraint& c : layer.constraints()) {
        const double v = attributeValue(superBounds, c.sourceAttribute) * c.scale + c.offset;
        // These cases move the rectangle and never resize it, so MinX together with MaxX does not
        // stretch the layer: the later one in the list wins. With MidX at 100 and a width of 40,
        // the left edge goes to 80.
        switch (c.attribute) {
        case LayerAttribute::MinX: f.moveLeft(v); break;
        case LayerAttribute::MidX: f.moveLeft(v - size.width() / 2); break;
        case LayerAttribute::MaxX: f.moveLeft(v - size.width()); break;
        case LayerAttribute::MinY: f.moveTop(v); break;
        case LayerAttribute::MidY: f.moveTop(v - size.height() / 2); break;
        case LayerAttribute::MaxY: f.moveTop(v - size.height()); break;
        default: break;
        }
    }
    layer.frame = f;
}

}  // namespace

void Layer::layoutSublayers() {
    const QRectF bounds(QPointF(0, 0), frame.size());
    for (const auto& sub : sublayers_) {
        if (!sub->constraints().empty()) applyConstraints(*sub, bounds);
        // Comes after the layer's own frame is set, since that frame's size is the bounds for the
        // next level. Layers without constraints are descended into as well.
        sub->layoutSublayers();
    }
}

void Layer::paint(QPainter& painter, double superHeight) const {
    // Returning here skips the sublayers too, so hiding a layer hides its whole subtree.
    if (hidden || opacity <= 0.0) return;
    // Bottom-left frame to the painter's top-left coordinates.
    const QRectF onScreen(frame.left(), superHeight - frame.bottom(), frame.width(), frame.height());
    painter.save();
    // Opacity multiplies down the tree: 0.5 inside 0.5 paints at 0.25. restore() undoes it, with
    // the shift and the clip, before the next sibling.
    painter.setOpacity(painter.opacity() * opacity);
    painter.translate(onScreen.topLeft());
    const QRectF bounds(QPointF(0, 0), frame.size());
    if (masksToBounds) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, cornerRadius, cornerRadius);
        // Intersecting keeps an ancestor's clip in force. The clip is set before contents and
        // sublayers, so it cuts both.
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    paintContents(painter, bounds);
    for (const auto& sub : sublayers_) sub->paint(painter, frame.height());
    painter.restore();
}

void Layer::paintContents(QPainter& painter, const QRectF& bounds) const {
    if (gradientColors) {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, gradientColors->first);
        gradient.setColorAt(1, gradientColors->second);
        // fillRect takes no account of cornerRadius; a gradient gets its round corners from the
        // masksToBounds clip.
        painter.fillRect(bounds, gradient);
    } else if (backgroundColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*backgroundColor);
        painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    }
}

namespace {

struct Segment {
    QString text;
    TextAttributes attributes;
};

// Splits styled text into lines of segments with uniform attributes.
std::vector<std::vector<Segment>> splitLines(const StyledText& styled) {
    std::vector<std::vector<Segment>> lines(1);
    const QString& text = styled.text();
    int i = 0;
    while (i < text.size()) {
        if (text[i] == u'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        const TextAttributes attrs = styled.attributesAt(i);
        int end = i + 1;
        while (end < text.size() && text[end] != u'\n') {
            const TextAttributes next = styled.attributesAt(end);
            if (next.fillColor != attrs.fillColor || next.strokeColor != attrs.strokeColor ||
                next.strokeWidth != attrs.strokeWidth || next.font != attrs.font)
                break;
            ++end;
        }
        lines.back().push_back({text.mid(i, end - i), attrs});
        i = end;
    }
    return lines;
}

QFont fontOf(const Segment& s, const QFont& fallback) { return s.attributes.font.value_or(fallback); }

struct LineMetrics {
    double width = 0;
    double ascent = 0;
    double height = 0;
};

LineMetrics measureLine(const std::vector<Segment>& line, const QFont& defaultFont) {
    LineMetrics m;
    // Starting from the default font gives a line without segments its height; a larger font in a
    // segment raises ascent and height.
    const QFontMetricsF base(defaultFont);
    m.ascent = base.ascent();
    m.height = base.height();
    for (const Segment& s : line) {
        const QFontMetricsF fm(fontOf(s, defaultFont));
        m.width += fm.horizontalAdvance(s.text);
        m.ascent = std::max(m.ascent, fm.ascent());
        m.height = std::max(m.height, fm.height());
    }
    return m;
}

}  // namespace

QSizeF measureStyledText(const StyledText& text, const QFont& defaultFont) {
    QSizeF size(0, 0);
    for (const auto& line : splitLines(text)) {
        const LineMetrics m = measureLine(line, defaultFont);
        size.setWidth(std::max(size.width(), m.width));
        size.setHeight(size.height() + m.height);
    }
    return size;
}

QSizeF TextLayer::preferredSize() const { return measureStyledText(text, defaultFont); }

void TextLayer::paintContents(QPainter& painter, const QRectF& bounds) const {
    Layer::paintContents(painter, bounds);
    painter.setRenderHint(QPainter::Antialiasing, true);
    double y = 0;
    for (const auto& line : splitLines(text)) {
        const LineMetrics m = measureLine(line, defaultFont);
        double x = 0;
        if (alignment & Qt::AlignHCenter) x = (bounds.width() - m.width) / 2;
        else if (alignment & Qt::AlignRight) x = bounds.width() - m.width;
        for (const Segment& s : line) {
            const QFont font = fontOf(s, defaultFont);
            QPainterPath path;
            // addText places the baseline, not the top, so the line's largest ascent is added and
            // mixed fonts share one baseline.
            path.addText(QPointF(x, y + m.ascent), font, s.text);
            const double strokePercent = s.attributes.strokeWidth.value_or(0.0);
            const QColor fill = s.attributes.fillColor.value_or(defaultColor);
            const QColor stroke = s.attributes.strokeColor.value_or(fill);
            // Drawn first so that the glyph covers it. The pen is centred on the outline, so a
            // radius of 3 gives a pen 6 wide that reaches 3 outwards.
            if (shadowOpacity > 0.0) {
                QColor shadow = shadowColor;
                shadow.setAlphaF(shadowOpacity * 0.5);
                painter.strokePath(path, QPen(shadow, std::max(1.0, shadowRadius * 2), Qt::SolidLine,
                                              Qt::RoundCap, Qt::RoundJoin));
            }
            if (strokePercent != 0.0) {
                // Percent of the font size; the pen straddles the outline, so it is
                // twice the width that shows outside the glyph.
                const double fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
                // A stroke width of -5 with a font size of 24 gives a pen 2.4 wide, of which 1.2
                // shows outside the glyph.
                const double width = std::abs(strokePercent) / 100.0 * fontSize * 2;
                painter.strokePath(path, QPen(stroke, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            // Filling after the stroke covers the pen's inner half, so the outline does not thin
            // the letter.
            if (strokePercent <= 0.0) painter.fillPath(path, fill);
            // Uses the same advance as measureLine, so the segments add up to the width the
            // alignment was computed from.
            x += QFontMetricsF(font).horizontalAdvance(s.text);
        }
        y += m.height;
    }
}
