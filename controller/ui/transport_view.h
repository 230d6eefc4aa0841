// The controls the transport reads and sets: the control bar's play/pause
// button, time slider, time labels and volume slider, the inspector's decoder
// marks, and whether the control and title bars show. The player's are the
// bars' widgets (transport_bar_view.h); tests and the soak keep plain values.
//
// Thread: main thread.
#pragma once

#include <QString>

class TransportView {
public:
    virtual ~TransportView() = default;

    virtual int playPauseButtonState() const = 0;  // 1 while it shows playing
    virtual void setPlayPauseButtonState(int state) = 0;
    virtual double timeSliderMaxValue() const = 0;
    virtual void setTimeSliderMaxValue(double maximum) = 0;
    virtual double timeSliderValue() const = 0;
    virtual void setTimeSliderValue(double value) = 0;
    virtual void setCurrentTimeLabelText(const QString& text) = 0;
    virtual void setDurationTimeLabelText(const QString& text) = 0;
    virtual QString decodingLabelText() const = 0;
    virtual void setDecodingLabelText(const QString& text) = 0;
    virtual QString h264LabelText() const = 0;
    virtual void setH264LabelText(const QString& text) = 0;
    virtual float volumeSliderValue() const = 0;
    virtual void setVolumeSliderValue(float volume) = 0;
    virtual bool isMovieControlViewShown() const = 0;
    virtual void setMovieControlViewShown(bool shown) = 0;
    virtual bool isTitleBarViewShown() const = 0;
};
