// The hub's transport members that other concerns still call.
#include "app/ui/app_controller.h"

#include "controller/ui/transport.h"
#include "controller/ui/transport_bar_view.h"

// Down to setTransportRate, calls go through transport_ with no null check, so transport_ must be
// set before the first of them. Arguments and results pass unchanged, except for the cast in
// transportRate.
void AppController::updateCurrentTimeAndSliderBeforeShowMovieController() { transport_->updateCurrentTimeAndSliderBeforeShowMovieController(); }
void AppController::clickPlayPauseButton() { transport_->clickPlayPauseButton(); }
void AppController::clickPlayPauseMenu() { transport_->clickPlayPauseMenu(); }
void AppController::clickTimeSlider() { transport_->clickTimeSlider(); }
void AppController::clickForwardMenu() { transport_->clickForwardMenu(); }
void AppController::clickBackwardMenu() { transport_->clickBackwardMenu(); }
void AppController::clickSkipForwardMenu() { transport_->clickSkipForwardMenu(); }
void AppController::seekStepBy(double seconds) { transport_->seekStepBy(seconds); }
void AppController::clickVolumeSlider() { transport_->clickVolumeSlider(); }
void AppController::clickVolumeUpMenu() { transport_->clickVolumeUpMenu(); }
void AppController::clickVolumeDownMenu() { transport_->clickVolumeDownMenu(); }
void AppController::clickMuteButton() { transport_->clickMuteButton(); }
float AppController::transportRate() { return static_cast<float>(transport_->rate()); }
// The result is the transport's own answer, handed on unread; a caller that depends on the new
// rate has to check it.
bool AppController::setTransportRate(float rate, bool multiPlay) { return transport_->setRate(rate, multiPlay); }

// From here on the target is transportView, the bar's widgets, and no longer transport_. These
// members read or write what the bar shows and do not themselves call the transport, so
// transportView must exist even for the const getters.
int AppController::playPauseButtonState() const { return transportView->playPauseButtonState(); }
void AppController::setPlayPauseButtonState(int state) { transportView->setPlayPauseButtonState(state); }
double AppController::timeSliderMaxValue() const { return transportView->timeSliderMaxValue(); }
void AppController::setTimeSliderMaxValue(double maximum) { transportView->setTimeSliderMaxValue(maximum); }
double AppController::timeSliderValue() const { return transportView->timeSliderValue(); }
// Maximum and value travel in separate calls and nothing here compares them; the caller keeps the
// two consistent, for instance when a new movie changes the length.
void AppController::setTimeSliderValue(double value) { transportView->setTimeSliderValue(value); }
void AppController::setCurrentTimeLabelText(const QString& text) { transportView->setCurrentTimeLabelText(text); }
void AppController::setDurationTimeLabelText(const QString& text) { transportView->setDurationTimeLabelText(text); }
QString AppController::decodingLabelText() const { return transportView->decodingLabelText(); }
void AppController::setDecodingLabelText(const QString& text) { transportView->setDecodingLabelText(text); }
QString AppController::h264LabelText() const { return transportView->h264LabelText(); }
void AppController::setH264LabelText(const QString& text) { transportView->setH264LabelText(text); }
float AppController::volumeSliderValue() const { return transportView->volumeSliderValue(); }
// The volume is forwarded as given, with no clamping at this level.
void AppController::setVolumeSliderValue(float volume) { transportView->setVolumeSliderValue(volume); }
bool AppController::isMovieControlViewShown() const { return transportView->isMovieControlViewShown(); }
void AppController::setMovieControlViewShown(bool shown) { transportView->setMovieControlViewShown(shown); }
bool AppController::isTitleBarViewShown() const { return transportView->isTitleBarViewShown(); }
