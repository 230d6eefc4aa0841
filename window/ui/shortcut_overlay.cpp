/*
 * Paints the menu's commands and their keys on a dark layer over the parent widget. Opening walks
 * the menu into rows_, one tab-separated string per command; painting only splits and measures
 * these strings, so a repaint does not touch the menu. An event filter on the parent keeps the
 * layer at the parent's size.
 */
#include "window/ui/shortcut_overlay.h"

#include "platform/localized.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kBackdropAlpha = 215;   // the picture shows faintly through
constexpr int kMargin = 24;           // between the window's edge and the text
constexpr int kTitlePointSize = 15;
constexpr int kRowPointSize = 11;
constexpr int kColumnGap = 28;        // between a column's keys and the next column
constexpr double kRowSpacing = 1.35;  // line height in rows of text

QString keysOf(const QAction* action) {
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

}  // namespace

ShortcutOverlay::ShortcutOverlay(QMenu* menu, QWidget* parent) : QWidget(parent), menu_(menu) {
    setObjectName(QStringLiteral("shortcutOverlay"));
    // An explicit hide keeps this child from appearing along with its parent when the parent is
    // first shown.
    hide();
    parent->installEventFilter(this);
    setGeometry(parent->rect());
}

// Goes depth first, so a submenu's rows stand where the submenu sits. An action that opens a
// submenu gets no row itself.
void ShortcutOverlay::collectRows(const QMenu* menu) {
    for (const QAction* action : menu->actions()) {
        if (action->menu()) {
            collectRows(action->menu());
        } else if (!action->shortcuts().isEmpty()) {
            // The ampersand marks the mnemonic letter: "&Open" with Ctrl+O becomes "Open", a tab,
            // "Ctrl+O".
            rows_ << QString(action->text()).remove(QLatin1Char('&')) + QLatin1Char('\t') + keysOf(action);
        }
    }
}

void ShortcutOverlay::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    // collectRows only appends, so the rows of the last opening have to go first.
    rows_.clear();
    collectRows(menu_);
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

// Rows in as many columns as the height needs: title left, keys right.
void ShortcutOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kBackdropAlpha));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(kTitlePointSize);
    painter.setFont(font);
    const QString title = localized(QStringLiteral("KEYBOARD_SHORTCUTS"));
    painter.drawText(QRect(kMargin, kMargin, width() - 2 * kMargin, painter.fontMetrics().height()), Qt::AlignLeft,
                     title.isEmpty() ? QStringLiteral("Keyboard shortcuts") : title);
    const int top = kMargin + painter.fontMetrics().height() * 2;
    font.setPointSize(kRowPointSize);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = static_cast<int>(metrics.height() * kRowSpacing);
    const int perColumn = std::max(1, (height() - top - kMargin) / lineHeight);
    int titleWidth = 0, keyWidth = 0;
    for (const QString& row : rows_) {
        titleWidth = std::max(titleWidth, metrics.horizontalAdvance(row.section(QLatin1Char('\t'), 0, 0)));
        keyWidth = std::max(keyWidth, metrics.horizontalAdvance(row.section(QLatin1Char('\t'), 1)));
    }
    // Titles 150 wide and keys 60 wide give 150 + 14 + 60 + 28 = 252, so the second column starts
    // at 24 + 252 = 276.
    const int columnWidth = titleWidth + kColumnGap / 2 + keyWidth + kColumnGap;
    for (int i = 0; i < rows_.size(); ++i) {
        const int x = kMargin + (i / perColumn) * columnWidth;
        const int y = top + (i % perColumn) * lineHeight;
        painter.setPen(QColor(220, 220, 220));
        // drawText at a point takes the baseline, hence the ascent added to the line's top.
        painter.drawText(x, y + metrics.ascent(), rows_[i].section(QLatin1Char('\t'), 0, 0));
        painter.setPen(QColor(255, 210, 120));
        painter.drawText(x + titleWidth + kColumnGap / 2, y + metrics.ascent(), rows_[i].section(QLatin1Char('\t'), 1));
    }
}

void ShortcutOverlay::mousePressEvent(QMouseEvent* event) {
    hide();
    event->accept();
}

bool ShortcutOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
