/*
 * Builds the control bar: a rounded, see-through panel, centred at the bottom of a transparent
 * strip, with the time row above a row of three button groups. The constructor lays out the strip
 * and calls buildPanel, which creates the controls as children of the panel and keeps them in
 * members for other code to drive. Apart from the menu button, no clicks are connected here. An
 * event filter on the panel keeps the strip's mask equal to the panel's rectangle as it moves or
 * resizes. The mute icon is derived from the volume slider's value, so it has to be refreshed
 * after that value changes.
 */
#include "controller/ui/movie_control_view.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/value_slider.h"
#include "controller/pointer_rules.h"
#include "controller/volume_rules.h"
#include "platform/localized.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QEvent>
#include <QVBoxLayout>

namespace {

// The panel never grows wider than this; below it, it keeps this margin to
// the window's sides.
constexpr int kPanelMaxWidth = 760;
constexpr int kPanelSideMargin = 10;
constexpr int kPanelBottomMargin = 3;
constexpr int kPanelCornerRadius = 10;
// Dark enough for white text on a white picture, light enough to see through.
const QColor kPanelColor(18, 18, 20, 185);
const QColor kPanelEdge(255, 255, 255, 28);
constexpr int kSmallIcon = 16;
constexpr int kPlayIcon = 22;
constexpr int kVolumeSliderWidth = 84;

class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kPanelEdge, 1.0));
        painter.setBrush(kPanelColor);
        // The half-pixel inset puts the centre of the one-pixel outline in the middle of the
        // border pixels. Drawn on the rectangle itself, half of the line would fall outside the
        // widget and be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelCornerRadius,
                                kPanelCornerRadius);
    }
};

QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setStyleHint(QFont::SansSerif);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,230); background: transparent;"));
    return label;
}

// A time label wide enough for hundreds of hours, so the slider never jumps.
QLabel* makeTimeLabel(const QString& objectName, QWidget* parent, Qt::Alignment alignment) {
    QLabel* label = makeLabel(objectName, QStringLiteral("00:00:00"), parent, alignment);
    // Measured after makeLabel has set the smaller font, so the width matches the text as drawn.
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000:00:00")) + 4);
    return label;
}

// A second image makes the button checkable; without one it is a plain push button. The play and
// full-window buttons use this to show their two states.
IconButton* makeButton(const QString& objectName, const QString& image, QWidget* parent, int extent,
                       const QString& checkedImage = {}) {
    auto* button = new IconButton(objectName, QStringLiteral(":/images/%1.svg").arg(image), parent,
                                  checkedImage.isEmpty() ? QString() : QStringLiteral(":/images/%1.svg").arg(checkedImage));
    button->setIconExtent(extent);
    button->setCheckable(!checkedImage.isEmpty());
    return button;
}

}  // namespace

MovieControlView::MovieControlView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("movieControlView"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* strip = new QHBoxLayout(this);
    strip->setContentsMargins(kPanelSideMargin, 0, kPanelSideMargin, kPanelBottomMargin);
    strip->addStretch(1);
    // The stretch of 100 against 1 on each side gives the panel nearly all the width until it
    // reaches its maximum; the side stretches then share the rest and centre it. In a strip 1000
    // wide, 980 remain inside the margins, the panel takes 760 and about 110 are left on each
    // side.
    strip->addWidget(buildPanel(), 100);
    strip->addStretch(1);
}

QWidget* MovieControlView::buildPanel() {
    panel_ = new Panel(this);
    panel_->setObjectName(QStringLiteral("movieControlPanel"));
    panel_->setMaximumWidth(kPanelMaxWidth);
    // Installed before the panel gets its first geometry, so the first layout already sets the
    // mask.
    panel_->installEventFilter(this);

    currentTimeLabel = makeTimeLabel(QStringLiteral("currentTimeLabel"), panel_, Qt::AlignRight);
    durationTimeLabel = makeTimeLabel(QStringLiteral("durationTimeLabel"), panel_, Qt::AlignLeft);
    timeSlider = new ValueSlider(QStringLiteral("timeSlider"), panel_);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    timeRow->addWidget(currentTimeLabel);
    // The slider alone has a stretch factor, so it takes all the width the two fixed time labels
    // leave.
    timeRow->addWidget(timeSlider, 1);
    timeRow->addWidget(durationTimeLabel);

    showInspectorButton = makeButton(QStringLiteral("showInspectorButton"), QStringLiteral("x_info"), panel_, kSmallIcon);
    showPlaylistButton = makeButton(QStringLiteral("showPlaylistButton"), QStringLiteral("x_playlist"), panel_, kSmallIcon);
    playlistPositionLabel = makeLabel(QStringLiteral("playlistPositionLabel"), QStringLiteral(" "), panel_, Qt::AlignLeft);
    // The minimum width leaves room for three-digit positions and counts; longer text can still
    // widen the label.
    playlistPositionLabel->setMinimumWidth(playlistPositionLabel->fontMetrics().horizontalAdvance(QStringLiteral("000/000  ")));
    menuButton = new IconButton(QStringLiteral("menuButton"), QString(), panel_);
    menuButton->setIcon(menuDotsIcon());
    menuButton->setIconExtent(kSmallIcon);
    connect(menuButton, &IconButton::clicked, this, [this] {
        // The menu opens upwards, its bottom edge at the button's top: with the button at y 700
        // and a menu 200 high, it starts at 500. The size hint is used because a menu not yet
        // shown has no final size. With no menu set, a click does nothing.
        if (menu_) menu_->popup(menuButton->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu_->sizeHint().height()));
    });
    auto* left = new QHBoxLayout;
    left->setSpacing(2);
    left->addWidget(menuButton);
    left->addWidget(showInspectorButton);
    left->addWidget(showPlaylistButton);
    left->addWidget(playlistPositionLabel);
    left->addStretch(1);

    prevFileButton = makeButton(QStringLiteral("prevFileButton"), QStringLiteral("x_prev"), panel_, kSmallIcon + 2);
    playPauseButton = makeButton(QStringLiteral("playPauseButton"), QStringLiteral("play"), panel_, kPlayIcon,
                                 QStringLiteral("pause"));
    nextFileButton = makeButton(QStringLiteral("nextFileButton"), QStringLiteral("x_next"), panel_, kSmallIcon + 2);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(6);
    middle->addWidget(prevFileButton);
    middle->addWidget(playPauseButton);
    middle->addWidget(nextFileButton);

    earlyCaptionButton = makeButton(QStringLiteral("earlyCaptionButton"), QStringLiteral("x_minus"), panel_, kSmallIcon);
    subSecondLabel = makeLabel(QStringLiteral("subSecondLabel"), QStringLiteral(" "), panel_, Qt::AlignHCenter);
    // Room for a signed value such as "-00.0", so the caption buttons on either side stay put as
    // the number changes.
    subSecondLabel->setMinimumWidth(subSecondLabel->fontMetrics().horizontalAdvance(QStringLiteral("-00.0")));
    laterCaptionButton = makeButton(QStringLiteral("laterCaptionButton"), QStringLiteral("x_plus"), panel_, kSmallIcon);
    muteButton = makeButton(QStringLiteral("muteButton"), QStringLiteral("x_speaker"), panel_, kSmallIcon);
    volumeSlider = new ValueSlider(QStringLiteral("volumeSlider"), panel_);
    // Sets the upper end of the range in the volume rules' own unit, so the slider's value can be
    // read as a volume without scaling.
    volumeSlider->setMaxValue(kMaximumVolume);
    volumeSlider->setFixedWidth(kVolumeSliderWidth);
    fullWindowButton = makeButton(QStringLiteral("fullWindowButton"), QStringLiteral("x_full"), panel_, kSmallIcon,
                                  QStringLiteral("x_fullalt"));
    auto* right = new QHBoxLayout;
    right->setSpacing(2);
    right->addStretch(1);
    right->addWidget(earlyCaptionButton);
    right->addWidget(subSecondLabel);
    right->addWidget(laterCaptionButton);
    right->addSpacing(6);
    right->addWidget(muteButton);
    right->addWidget(volumeSlider);
    right->addSpacing(4);
    right->addWidget(fullWindowButton);

    auto* buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addLayout(left, 0, 0);
    buttons->addLayout(middle, 0, 1);
    buttons->addLayout(right, 0, 2);
    // The outer columns share the spare width equally and the middle one keeps its natural width.
    // This keeps the play button near the centre even though the right group holds more controls
    // than the left.
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(2, 1);

    auto* rows = new QVBoxLayout(panel_);
    rows->setContentsMargins(12, 3, 10, 1);
    rows->setSpacing(0);
    rows->addLayout(timeRow);
    rows->addLayout(buttons);
    return panel_;
}

// The width is the panel's cap without the side margins, and the cast drops any fraction of the
// strip's height.
QSize MovieControlView::sizeHint() const {
    return {kPanelMaxWidth, static_cast<int>(kRevealStripHeight)};
}

void MovieControlView::showSoundAvailable(bool hasSound) {
    // With sound the tip is empty, which also removes one left by an earlier movie without sound.
    // Qt shows tool tips on disabled widgets too, so the reason can be read there.
    const QString tip = hasSound ? QString() : localized(QStringLiteral("NOSOUND"));
    for (QWidget* control : {static_cast<QWidget*>(muteButton), static_cast<QWidget*>(volumeSlider)}) {
        control->setEnabled(hasSound);
        control->setToolTip(tip);
    }
}

void MovieControlView::refreshMuteButton() {
    // Muted means a volume of zero or less, however it got there, so dragging the slider to the
    // bottom counts as well.
    const bool muted = volumeSlider->doubleValue() <= 0.0;
    muteButton->setIcon(QIcon(muted ? QStringLiteral(":/images/mute.svg") : QStringLiteral(":/images/x_speaker.svg")));
}

// The panel's geometry is in this widget's coordinates, as setMask needs, and both a move and a
// resize change it. The mask is the full rectangle, rounded corners included. The event is passed
// on, so the panel still handles it.
bool MovieControlView::eventFilter(QObject* watched, QEvent* event) {
    // Only the panel takes the pointer; the strip beside it is the picture's.
    if (watched == panel_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setMask(QRegion(panel_->geometry()));
    return QWidget::eventFilter(watched, event);
}
