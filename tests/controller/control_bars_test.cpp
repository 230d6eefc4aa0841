// The control bar and the title bar as widgets: their controls exist under
// the names the controller uses, report user actions, keep their values in
// range, and let the pointer through beside the panel. Each test also leaves
// a picture of the bar over a bright and a dark frame in the build tree.
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/ui/value_slider.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The bar over a picture half white, half black: legible on both halves.
QImage composeOver(QWidget& bar) {
    QImage picture(bar.size(), QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, bar.width() / 2, bar.height()), QColor(245, 245, 240));
    painter.fillRect(QRect(bar.width() / 2, 0, bar.width() - bar.width() / 2, bar.height()), QColor(10, 10, 10));
    bar.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

void savePicture(QWidget& bar, const QString& name) {
    const QString dir = qEnvironmentVariable("ZEMBRIX_BINARY_DIR") + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    composeOver(bar).save(dir + QStringLiteral("/") + name);
}

TEST(MovieControlView, ReportsUserActionsAndKeepsValuesInRange) {
    MovieControlView bar;
    bar.resize(900, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(bar.height(), 55);

    QSignalSpy played(bar.playPauseButton, &QAbstractButton::clicked);
    QTest::mouseClick(bar.playPauseButton, Qt::LeftButton);
    EXPECT_EQ(played.count(), 1);
    EXPECT_TRUE(bar.playPauseButton->isChecked());  // the button toggles itself, as a click should

    bar.timeSlider->setMaxValue(600.0);
    QSignalSpy moved(bar.timeSlider, &ValueSlider::moved);
    bar.timeSlider->setDoubleValue(50.0);
    EXPECT_EQ(moved.count(), 0);  // set by the program: no action
    QTest::mouseClick(bar.timeSlider, Qt::LeftButton, {}, QPoint(bar.timeSlider->width() - 1, 5));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_DOUBLE_EQ(bar.timeSlider->doubleValue(), 600.0);
    bar.timeSlider->setDoubleValue(1e9);
    EXPECT_DOUBLE_EQ(bar.timeSlider->doubleValue(), 600.0);
    EXPECT_DOUBLE_EQ(bar.volumeSlider->maxValue(), 5.0);

    bar.currentTimeLabel->setText(QStringLiteral("100:00:00"));
    bar.durationTimeLabel->setText(QStringLiteral("01:23:45"));
    bar.subSecondLabel->setText(QStringLiteral("-1.5"));
    bar.playlistPositionLabel->setText(QStringLiteral("2/12  "));
    bar.volumeSlider->setDoubleValue(1.0);
    bar.timeSlider->setDoubleValue(200.0);
    savePicture(bar, QStringLiteral("movie_control_view.png"));
}

TEST(MovieControlView, ThePointerPassesBesideThePanel) {
    MovieControlView bar;
    bar.resize(1600, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QApplication::processEvents();
    EXPECT_FALSE(bar.mask().contains(QPoint(5, 30)));
    EXPECT_TRUE(bar.mask().contains(QPoint(800, 30)));
}

TEST(MovieControlView, MuteButtonShowsSilence) {
    MovieControlView bar;
    bar.volumeSlider->setDoubleValue(0.0);
    bar.refreshMuteButton();
    const QImage muted = bar.muteButton->icon().pixmap(16).toImage();
    bar.volumeSlider->setDoubleValue(2.0);
    bar.refreshMuteButton();
    EXPECT_NE(bar.muteButton->icon().pixmap(16).toImage(), muted);
}

TEST(TitleBarView, WindowButtonsWhereTheirPointerAreaIs) {
    TitleBarView bar;
    bar.resize(900, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QRect trafficLight(6, 8, 58, 16);  // 24 points below the top, 16 high
    for (QWidget* button : {static_cast<QWidget*>(bar.closeBT), static_cast<QWidget*>(bar.minBT),
                            static_cast<QWidget*>(bar.zoomBT)})
        EXPECT_TRUE(trafficLight.contains(button->geometry())) << button->objectName().toStdString();
    QSignalSpy closed(bar.closeBT, &QAbstractButton::clicked);
    QTest::mouseClick(bar.closeBT, Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    savePicture(bar, QStringLiteral("title_bar_view.png"));
}

}  // namespace
