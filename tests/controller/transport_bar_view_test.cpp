// The transport's controls on the bars' widgets: what the transport sets
// lands on the control bar's widgets and reads back, the bars' visibility
// follows, and a label the inspector replaces after start-up is the one used.
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/ui/transport_bar_view.h"
#include "controller/ui/value_slider.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Puts real bar widgets and labels behind a TransportBarView and checks that what is set through
// the view arrives in the widgets and can be read back. The view works on the fixture's own
// pointer members, so a test that assigns another label to one of them changes what the view uses
// from then on. The widgets are children of content, which owns and deletes them.
struct BarFixture {
    QWidget content;
    QWidget* movieControlView = new MovieControlView(&content);
    QWidget* titleBarView = new TitleBarView(&content);
    QLabel* decodingLabel = new QLabel(QStringLiteral("FF"), &content);
    QLabel* h264Label = new QLabel(QStringLiteral(" "), &content);
    // Declared after the pointers it is given, so they are already set when it is built.
    TransportBarView view{{movieControlView, titleBarView, decodingLabel, h264Label}};
    // The member is typed as a plain QWidget pointer; the cast is valid because the fixture
    // creates a MovieControlView there.
    MovieControlView& bar() { return *static_cast<MovieControlView*>(movieControlView); }
};

TEST(TransportBarView, ValuesLandOnTheBarsWidgets) {
    BarFixture f;
    f.view.setPlayPauseButtonState(1);
    EXPECT_TRUE(f.bar().playPauseButton->isChecked());
    EXPECT_EQ(f.view.playPauseButtonState(), 1);
    // The maximum goes first, so that 45.5 lies within the slider's range when it is set.
    f.view.setTimeSliderMaxValue(120.0);
    f.view.setTimeSliderValue(45.5);
    EXPECT_DOUBLE_EQ(f.bar().timeSlider->maxValue(), 120.0);
    EXPECT_DOUBLE_EQ(f.view.timeSliderValue(), 45.5);
    f.view.setCurrentTimeLabelText(QStringLiteral("00:00:45"));
    f.view.setDurationTimeLabelText(QStringLiteral("00:02:00"));
    EXPECT_EQ(f.bar().currentTimeLabel->text(), QStringLiteral("00:00:45"));
    EXPECT_EQ(f.bar().durationTimeLabel->text(), QStringLiteral("00:02:00"));
    f.view.setVolumeSliderValue(2.5f);
    EXPECT_FLOAT_EQ(f.view.volumeSliderValue(), 2.5f);
    f.view.setPlayPauseButtonState(0);
    EXPECT_EQ(f.view.playPauseButtonState(), 0);
}

TEST(TransportBarView, TheBarsVisibilityFollows) {
    BarFixture f;
    f.movieControlView->hide();
    f.titleBarView->hide();
    EXPECT_FALSE(f.view.isMovieControlViewShown());
    EXPECT_FALSE(f.view.isTitleBarViewShown());
    f.view.setMovieControlViewShown(true);
    // content is never shown, so QWidget's isVisible would still be false here. The answer has to
    // reflect the bar's own hidden flag.
    EXPECT_TRUE(f.view.isMovieControlViewShown());
    f.view.setMovieControlViewShown(false);
    EXPECT_TRUE(f.movieControlView->isHidden());
}

TEST(TransportBarView, ALabelReplacedLaterIsTheOneUsed) {
    BarFixture f;
    QLabel* first = f.decodingLabel;
    f.decodingLabel = new QLabel(QStringLiteral("FF"), &f.content);  // the inspector laid out its own
    f.view.setDecodingLabelText(QStringLiteral("FF."));
    EXPECT_EQ(f.decodingLabel->text(), QStringLiteral("FF."));
    // The first label still exists but must no longer be written to.
    EXPECT_EQ(first->text(), QStringLiteral("FF"));
    EXPECT_EQ(f.view.decodingLabelText(), QStringLiteral("FF."));
    f.view.setH264LabelText(QStringLiteral("H.264."));
    EXPECT_EQ(f.view.h264LabelText(), QStringLiteral("H.264."));
}

}  // namespace
