#include "controller/ui/title_bar_view.h"

#include "controller/ui/icon_button.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// The bar is as tall as the pointer area that shows it; the window buttons sit
// where the pointer area for their hover images is (x 6 to 64, 8 to 24 down).
constexpr int kBarHeight = 34;
constexpr int kButtonExtent = 16;
constexpr int kFirstButtonX = 7;
constexpr int kButtonStride = 20;
constexpr int kButtonTop = 8;
// Enough shade for the buttons, little enough to leave the picture alone.
constexpr int kShadeTopAlpha = 110;

IconButton* makeWindowButton(const QString& objectName, const QString& image, QWidget* parent) {
    auto* button = new IconButton(objectName, QStringLiteral(":/images/%1.svg").arg(image), parent);
    button->setIconExtent(kButtonExtent);
    button->resize(kButtonExtent, kButtonExtent);
    return button;
}

}  // namespace

TitleBarView::TitleBarView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titleBarView"));
    setAttribute(Qt::WA_TranslucentBackground);
    closeBT = makeWindowButton(QStringLiteral("closeBT"), QStringLiteral("close"), this);
    minBT = makeWindowButton(QStringLiteral("minBT"), QStringLiteral("min"), this);
    zoomBT = makeWindowButton(QStringLiteral("zoomBT"), QStringLiteral("zoom"), this);
    int x = kFirstButtonX;
    for (IconButton* button : {closeBT, minBT, zoomBT}) {
        button->move(x, kButtonTop);
        x += kButtonStride;
    }
}

QSize TitleBarView::sizeHint() const { return {640, kBarHeight}; }

void TitleBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(0, 0, 0, kShadeTopAlpha));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(rect(), shade);
}
