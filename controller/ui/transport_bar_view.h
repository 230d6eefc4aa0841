// The transport's controls on the bars' widgets. It is handed the pointers the
// window fills as it builds the bars and the inspector lays out its lines, so
// it may exist before them; it reads them at every call.
//
// Thread: main thread.
#pragma once

#include "controller/ui/transport_view.h"

class QLabel;
class QWidget;

class TransportBarView : public TransportView {
public:
    struct Widgets {
        QWidget* const& movieControlView;  // a MovieControlView
        QWidget* const& titleBarView;
        QLabel* const& decodingLabel;
        QLabel* const& h264Label;
    };
    explicit TransportBarView(Widgets widgets) : widgets_(widgets) {}

    int playPauseButtonState() const override;
    void setPlayPauseButtonState(int state) override;
    double timeSliderMaxValue() const override;
    void setTimeSliderMaxValue(double maximum) override;
    double timeSliderValue() const override;
    void setTimeSliderValue(double value) override;
    void setCurrentTimeLabelText(const QString& text) override;
    void setDurationTimeLabelText(const QString& text) override;
    QString decodingLabelText() const override;
    void setDecodingLabelText(const QString& text) override;
    QString h264LabelText() const override;
    void setH264LabelText(const QString& text) override;
    float volumeSliderValue() const override;
    void setVolumeSliderValue(float volume) override;
    bool isMovieControlViewShown() const override;
    void setMovieControlViewShown(bool shown) override;
    bool isTitleBarViewShown() const override;

private:
    class MovieControlView& bar() const;
    Widgets widgets_;
};
