// The controls the transport reads and sets: the control bar's play/pause
// button, time slider, time labels and volume slider, the inspector's decoder
// marks, and whether the control and title bars show. The player's are the
// bars' widgets (transport_bar_view.h); tests and the soak keep plain values
// (TransportValues).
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

// The controls as plain values, for a transport without a window.
class TransportValues : public TransportView {
public:
    int playPauseButtonState() const override { return playPauseButton; }
    void setPlayPauseButtonState(int state) override { playPauseButton = state; }
    double timeSliderMaxValue() const override { return sliderMax; }
    void setTimeSliderMaxValue(double maximum) override { sliderMax = maximum; }
    double timeSliderValue() const override { return sliderValue; }
    void setTimeSliderValue(double value) override { sliderValue = value; }
    void setCurrentTimeLabelText(const QString& text) override { currentLabel = text; }
    void setDurationTimeLabelText(const QString& text) override { durationLabel = text; }
    QString decodingLabelText() const override { return decodingLabel; }
    void setDecodingLabelText(const QString& text) override { decodingLabel = text; }
    QString h264LabelText() const override { return h264Label; }
    void setH264LabelText(const QString& text) override { h264Label = text; }
    float volumeSliderValue() const override { return volumeSlider; }
    void setVolumeSliderValue(float volume) override { volumeSlider = volume; }
    bool isMovieControlViewShown() const override { return controlBarShown; }
    void setMovieControlViewShown(bool shown) override { controlBarShown = shown; }
    bool isTitleBarViewShown() const override { return titleBarShown; }

    int playPauseButton = 0;
    double sliderMax = 0.0;
    double sliderValue = 0.0;
    QString currentLabel = QStringLiteral("00:00:00");
    QString durationLabel = QStringLiteral("00:00:00");
    QString decodingLabel = QStringLiteral("FF");
    QString h264Label = QStringLiteral(" ");
    float volumeSlider = 1.0f;
    bool controlBarShown = false;
    bool titleBarShown = false;
};
