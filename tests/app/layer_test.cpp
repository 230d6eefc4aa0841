// The layer tree: index order, constraint placement, text measuring.
#include "platform/layer.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// Builds small layer trees and reads back their order, frames and measured sizes. The placement
// tests give the root a frame, attach constraints to a sublayer, add it to the root and call
// layoutSublayers() before they look at the result. The text test needs no tree, because a
// TextLayer reports its preferred size from its font and text alone.
TEST(LayerTest, InsertsByIndexAndMovesBetweenSuperlayers) {
    auto root = Layer::make();
    auto a = Layer::make(), b = Layer::make(), c = Layer::make();
    root->insertSublayer(a, 0);
    root->insertSublayer(b, 0);
    root->insertSublayer(c, 99);  // past the end appends
    // Inserting b at 0 pushed a to 1, and index 99 became 2.
    EXPECT_EQ(root->sublayerAt(0), b);
    EXPECT_EQ(root->sublayerAt(1), a);
    EXPECT_EQ(root->sublayerAt(2), c);
    EXPECT_EQ(c->indexInSuperlayer(), 2);

    auto other = Layer::make();
    // Adding a to another superlayer takes it out of root without a separate removal, so root
    // falls from three sublayers to two.
    other->addSublayer(a);
    EXPECT_EQ(root->sublayers().size(), 2u);
    EXPECT_EQ(a->superlayer(), other.get());
    a->removeFromSuperlayer();
    EXPECT_EQ(a->superlayer(), nullptr);
    EXPECT_TRUE(other->sublayers().empty());
    // An index past the end gives null when reading, whereas inserting there appends.
    EXPECT_EQ(root->sublayerAt(5), nullptr);
}

// One constraint and where it puts a 100 by 50 layer in a 400 by 300 superlayer. The layer's
// attribute lands on the superlayer's source value plus the offset.
struct PlacementCase {
    LayerAttribute attribute;
    LayerAttribute source;
    double offset;
    QPointF expectedOrigin;
};

class LayerPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(LayerPlacementTest, PlacesAnEdgeOrCentreAgainstTheSuperlayer) {
    const PlacementCase c = GetParam();
    auto root = Layer::make();
    root->frame = QRectF(0, 0, 400, 300);
    auto layer = Layer::make();
    layer->frame = QRectF(0, 0, 100, 50);
    layer->addConstraint({c.attribute, c.source, c.offset});
    root->addSublayer(layer);
    root->layoutSublayers();
    EXPECT_EQ(layer->frame.topLeft(), c.expectedOrigin);
    // An edge or centre constraint moves the layer and must not stretch it.
    EXPECT_EQ(layer->frame.size(), QSizeF(100, 50));
}

// MaxX with -10 puts the right edge at 390, so the left is 290. MidX puts the centre at 200, so
// the left is 150. MaxY with -3 gives 300 - 3 - 50 = 247.
INSTANTIATE_TEST_SUITE_P(Constraints, LayerPlacementTest,
                         ::testing::Values(PlacementCase{LayerAttribute::MinX, LayerAttribute::MinX, 70, {70, 0}},
                                           PlacementCase{LayerAttribute::MidX, LayerAttribute::MidX, 0, {150, 0}},
                                           PlacementCase{LayerAttribute::MaxX, LayerAttribute::MaxX, -10, {290, 0}},
                                           PlacementCase{LayerAttribute::MaxY, LayerAttribute::MaxY, -3, {0, 247}},
                                           PlacementCase{LayerAttribute::MidY, LayerAttribute::MidY, 0, {0, 125}},
                                           PlacementCase{LayerAttribute::MinY, LayerAttribute::MinY, 20, {0, 20}}));

TEST(LayerTest, SizeConstraintsApplyBeforeEdges) {
    auto root = Layer::make();
    root->frame = QRectF(0, 0, 400, 300);
    auto layer = Layer::make();
    // The edge is added before the sizes it depends on. The width becomes 400 - 100 = 300 and the
    // height 300 * 0.5 = 150, and only then does a right edge at 400 give x = 100.
    layer->addConstraint({LayerAttribute::MaxX, LayerAttribute::MaxX, 0});
    layer->addConstraint({LayerAttribute::Width, LayerAttribute::Width, -100});
    layer->addConstraint({LayerAttribute::Height, LayerAttribute::Height, 0, 0.5});
    root->addSublayer(layer);
    root->layoutSublayers();
    EXPECT_EQ(layer->frame, QRectF(100, 0, 300, 150));
}

TEST(LayerTest, TextLayerMeasuresItsLines) {
    auto text = TextLayer::make();
    text->defaultFont = QFont(QStringLiteral("DejaVu Sans"), 20);
    text->text = StyledText(QStringLiteral("one line"));
    const QSizeF one = text->preferredSize();
    text->text = StyledText(QStringLiteral("one line\ntwo"));
    const QSizeF two = text->preferredSize();
    EXPECT_GT(one.width(), 0);
    // The widest line sets the width, and "two" is narrower than "one line". The height grows by
    // one full line, with no extra gap.
    EXPECT_DOUBLE_EQ(two.width(), one.width());
    EXPECT_DOUBLE_EQ(two.height(), 2 * one.height());
}

}  // namespace
