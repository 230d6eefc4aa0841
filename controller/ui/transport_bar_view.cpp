/*
 * Carries out the transport's view calls on real widgets, turning button, slider and label state
 * into plain numbers and strings and back. Control bar calls go through bar(), while the
 * inspector's two labels and the title bar are reached directly through widgets_. Nothing is
 * cached, so a read returns what the widget holds at that moment.
 */
#include "controller/ui/transport_bar_view.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/value_slider.h"

#include <QLabel>

// The cast is unchecked: the pointer must already be filled, and with a MovieControlView, before
// any control is touched.
MovieControlView& TransportBarView::bar() const { return *static_cast<MovieControlView*>(widgets_.movieControlView); }

int TransportBarView::playPauseButtonState() const { return bar().playPauseButton->isChecked() ? 1 : 0; }

// setChecked() does not emit clicked, so following the engine's state here cannot run the click
// action again.
void TransportBarView::setPlayPauseButtonState(int state) { bar().playPauseButton->setChecked(state != 0); }

double TransportBarView::timeSliderMaxValue() const { return bar().timeSlider->maxValue(); }

void TransportBarView::setTimeSliderMaxValue(double maximum) { bar().timeSlider->setMaxValue(maximum); }

double TransportBarView::timeSliderValue() const { return bar().timeSlider->doubleValue(); }

void TransportBarView::setTimeSliderValue(double value) { bar().timeSlider->setDoubleValue(value); }

void TransportBarView::setCurrentTimeLabelText(const QString& text) { bar().currentTimeLabel->setText(text); }

void TransportBarView::setDurationTimeLabelText(const QString& text) { bar().durationTimeLabel->setText(text); }

QString TransportBarView::decodingLabelText() const { return widgets_.decodingLabel->text(); }

void TransportBarView::setDecodingLabelText(const QString& text) { widgets_.decodingLabel->setText(text); }

QString TransportBarView::h264LabelText() const { return widgets_.h264Label->text(); }

void TransportBarView::setH264LabelText(const QString& text) { widgets_.h264Label->setText(text); }

float TransportBarView::volumeSliderValue() const { return static_cast<float>(bar().volumeSlider->doubleValue()); }

void TransportBarView::setVolumeSliderValue(float volume) {
    bar().volumeSlider->setDoubleValue(volume);
    bar().refreshMuteButton();
}

// isHidden() tells whether the bar itself was hidden; isVisible() would also turn false whenever
// the window is not showing.
bool TransportBarView::isMovieControlViewShown() const { return !widgets_.movieControlView->isHidden(); }

void TransportBarView::setMovieControlViewShown(bool shown) {
    widgets_.movieControlView->setVisible(shown);
    // Showing a widget leaves its stacking order alone, so the bar is raised above overlapping
    // siblings.
    if (shown) widgets_.movieControlView->raise();
}

bool TransportBarView::isTitleBarViewShown() const { return !widgets_.titleBarView->isHidden(); }
