/*
 * Lays a centred panel with the hint, an Open button and the recent videos over the parent view,
 * and paints the panel's rounded background itself. Clicks leave as openRequested and
 * recentVideoChosen. New rows and parent resizes both end in centrePanel(), which sizes the panel
 * from its layout, centres it and asks for a repaint.
 */
#include "window/ui/idle_hint_view.h"

#include "platform/localized.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grey of the panel behind the hint, a little lighter than the window's 50/255.
constexpr int kPanelGrey = 64;
constexpr int kPanelAlpha = 220;
constexpr int kPanelRadius = 10;
// Point size of the hint's first line.
constexpr int kHintPointSize = 16;

// Falls back to the English text when the lookup gives an empty string; that text is read as UTF-8
// because of the ellipsis in "Open…".
QString textFor(const char* key, const char* english) {
    const QString text = localized(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

}  // namespace

IdleHintView::IdleHintView(QWidget* parent) : QWidget(parent), panel_(new QWidget(this)) {
    setObjectName(QStringLiteral("idleHintView"));
    panel_->setObjectName(QStringLiteral("idleHintPanel"));
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(28, 20, 28, 20);
    auto* hint = new QLabel(textFor("DROP_VIDEO_HERE", "Drop a video here"), panel_);
    hint->setObjectName(QStringLiteral("dropHintLabel"));
    QFont font = hint->font();
    font.setPointSize(kHintPointSize);
    hint->setFont(font);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: white;"));
    auto* open = new QPushButton(textFor("OPEN_VIDEO", "Open…"), panel_);
    open->setObjectName(QStringLiteral("hintOpenButton"));
    connect(open, &QPushButton::clicked, this, &IdleHintView::openRequested);
    layout->addWidget(hint);
    layout->addWidget(open, 0, Qt::AlignHCenter);
    recentRows_ = new QVBoxLayout;
    layout->addLayout(recentRows_);
    // The parent must not be null: its events are filtered here and its rectangle is read next.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
}

void IdleHintView::setRecentVideos(const QList<QUrl>& videos) {
    while (QLayoutItem* item = recentRows_->takeAt(0)) {
        // A layout item does not own its widget, so the row and the item taken from the layout are
        // deleted separately.
        delete item->widget();
        delete item;
    }
    if (!videos.isEmpty()) {
        auto* title = new QLabel(textFor("RECENT_VIDEOS", "Recent"), panel_);
        title->setStyleSheet(QStringLiteral("color: #bbbbbb;"));
        recentRows_->addWidget(title);
        title->show();  // a child made after its parent was shown starts hidden, and takes no room
    }
    for (const QUrl& url : videos) {
        auto* row = new QPushButton(QFileInfo(url.toLocalFile()).fileName(), panel_);
        row->setObjectName(QStringLiteral("recentVideoButton"));
        row->setToolTip(url.toLocalFile());
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("color: white; text-align: left;"));
        // The url is captured by value, because the caller's list may be gone when the row is
        // clicked.
        connect(row, &QPushButton::clicked, this, [this, url] { emit recentVideoChosen(url); });
        recentRows_->addWidget(row);
        row->show();
    }
    centrePanel();
}

void IdleHintView::centrePanel() {
    panel_->layout()->activate();  // rows just added have no size before this
    panel_->adjustSize();
    // In a view 800 wide, a panel of 300 lands at x = (800 - 300) / 2 = 250.
    panel_->move((width() - panel_->width()) / 2, (height() - panel_->height()) / 2);
    // The background is drawn by this view, not by the panel, so moving the panel needs a repaint
    // here.
    update();
}

void IdleHintView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kPanelGrey, kPanelGrey, kPanelGrey, kPanelAlpha));
    painter.drawRoundedRect(panel_->geometry(), kPanelRadius, kPanelRadius);
}

bool IdleHintView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        centrePanel();
    }
    return QWidget::eventFilter(watched, event);
}
