#include "controller/ui/icon_button.h"
#include <QPixmap>

#include <QPainter>

// The images live in a resource file of a static library: nothing else
// references it, so it is pulled in here, where the images are used.
static void initImageResources() { Q_INIT_RESOURCE(images); }

namespace {

// Opacities of the icon in its states; the pointer brightens it.
constexpr double kRestingOpacity = 0.86;
constexpr double kHoverOpacity = 1.0;
constexpr double kPressedOpacity = 0.6;
constexpr double kDisabledOpacity = 0.3;
// The dark halo that keeps white line art legible over bright pictures.
constexpr int kShadowAlpha = 110;
constexpr int kPadding = 4;

}  // namespace

IconButton::IconButton(const QString& objectName, const QString& iconPath, QWidget* parent,
                       const QString& checkedIconPath)
    : QAbstractButton(parent) {
    initImageResources();
    setObjectName(objectName);
    setIcon(QIcon(iconPath));
    if (!checkedIconPath.isEmpty()) checkedIcon_ = QIcon(checkedIconPath);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void IconButton::setIconExtent(int extent) {
    extent_ = extent;
    updateGeometry();
    update();
}

QSize IconButton::sizeHint() const { return {extent_ + 2 * kPadding, extent_ + 2 * kPadding}; }

void IconButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void IconButton::paintEvent(QPaintEvent*) {
    const QIcon& shown = isChecked() && !checkedIcon_.isNull() ? checkedIcon_ : icon();
    if (shown.isNull()) return;
    const QRect target(QPoint((width() - extent_) / 2, (height() - extent_) / 2), QSize(extent_, extent_));
    const QPixmap pixmap = shown.pixmap(target.size(), devicePixelRatioF());

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled()) {
        painter.setOpacity(kDisabledOpacity);
    } else if (isDown()) {
        painter.setOpacity(kPressedOpacity);
    } else {
        painter.setOpacity(hovered_ ? kHoverOpacity : kRestingOpacity);
    }
    // The halo: the icon's own shape in black, offset by one pixel.
    QPixmap halo(pixmap.size());
    halo.setDevicePixelRatio(pixmap.devicePixelRatio());
    halo.fill(Qt::transparent);
    {
        QPainter tint(&halo);
        tint.drawPixmap(0, 0, pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(halo.rect(), QColor(0, 0, 0, kShadowAlpha));
    }
    painter.drawPixmap(target.translated(0, 1), halo);
    painter.drawPixmap(target, pixmap);
}

QIcon menuDotsIcon() {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(24, 10 + i * 14), 4.5, 4.5);
    return QIcon(pixmap);
}
