// A small retained layer tree over the picture: what the captions, the
// messages, the file name, the count-down and the control-bar backdrop are
// drawn as. A layer has a frame in its superlayer's coordinates with the origin
// at the bottom left (y grows upwards), visibility, opacity, an optional
// background (flat or a two-colour vertical gradient), rounded and clipped
// corners, sublayers kept in index order (index 0 is painted first), and
// constraints that place it relative to its superlayer on every layout pass.
//
// Thread: main thread only. Changes take effect at the next paint; there are no
// implicit animations, so every change is "in a transaction without animations".
#pragma once

#include "platform/styled_text.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Attribute numbers of a constraint, as the layout manager numbers them.
enum class LayerAttribute { MinX = 0, MidX = 1, MaxX = 2, Width = 3, MinY = 4, MidY = 5, MaxY = 6, Height = 7 };

struct LayerConstraint {
    LayerAttribute attribute;        // of the constrained layer
    LayerAttribute sourceAttribute;  // of the superlayer
    double offset = 0.0;
    double scale = 1.0;
};

class Layer : public std::enable_shared_from_this<Layer> {
public:
    virtual ~Layer() = default;
    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

    QRectF frame;  // in the superlayer, bottom-left origin
    bool hidden = false;
    double opacity = 1.0;
    double cornerRadius = 0.0;
    bool masksToBounds = false;
    std::optional<QColor> backgroundColor;
    // Two-colour gradient, top colour first; takes the place of backgroundColor.
    std::optional<std::pair<QColor, QColor>> gradientColors;
    QString name;

    void addConstraint(const LayerConstraint& constraint) { constraints_.push_back(constraint); }
    const std::vector<LayerConstraint>& constraints() const { return constraints_; }

    // Sublayers by index from the bottom. Inserting past the end appends.
    void insertSublayer(std::shared_ptr<Layer> layer, int index);
    void addSublayer(std::shared_ptr<Layer> layer);
    void removeFromSuperlayer();
    // The sublayer at index, or nullptr.
    std::shared_ptr<Layer> sublayerAt(int index) const;
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    Layer* superlayer() const { return superlayer_; }
    int indexInSuperlayer() const;

    // Applies the constraints of every sublayer, recursively.
    void layoutSublayers();
    // The layer's preferred size when a constraint does not set it (text layers
    // measure their text).
    virtual QSizeF preferredSize() const { return frame.size(); }

    // Paints this layer and its sublayers; the painter is in this layer's
    // superlayer's coordinates with y pointing down and height superHeight.
    void paint(QPainter& painter, double superHeight) const;

protected:
    virtual void paintContents(QPainter& painter, const QRectF& bounds) const;

private:
    std::vector<LayerConstraint> constraints_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
};

// A layer that draws styled text: each character's fill colour, and where the
// stroke width is set, its outline (stroke width in percent of the font size;
// negative strokes and fills, positive strokes only). The fore layer of an
// overlay pair casts a soft shadow.
class TextLayer : public Layer {
public:
    static std::shared_ptr<TextLayer> make() { return std::make_shared<TextLayer>(); }

    StyledText text;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QFont defaultFont;
    QColor defaultColor = Qt::white;
    // Shadow: opacity 0 draws none.
    double shadowOpacity = 0.0;
    double shadowRadius = 0.0;
    QColor shadowColor = Qt::black;

    QSizeF preferredSize() const override;

protected:
    void paintContents(QPainter& painter, const QRectF& bounds) const override;
};

// Measures styled text as a TextLayer draws it (lines split at '\n').
QSizeF measureStyledText(const StyledText& text, const QFont& defaultFont);
