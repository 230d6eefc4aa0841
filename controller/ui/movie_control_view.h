// The control bar over the bottom of the picture: a translucent rounded panel
// with the time slider between the current time and the duration, and below
// them the inspector and playlist buttons with the playlist position, the
// previous / play-pause / next buttons in the middle, and the caption delay
// buttons with their label, mute, volume and full window on the right.
//
// It only shows and reports: the controller connects the controls' signals to
// its actions and sets their values. Areas of the full-width strip outside the
// panel let the pointer through to the picture.
#pragma once

#include <QWidget>

class IconButton;
class QLabel;
class QMenu;
class ValueSlider;

class MovieControlView : public QWidget {
    Q_OBJECT
public:
    explicit MovieControlView(QWidget* parent = nullptr);

    // The height of the strip the bar occupies (the reveal strip's height).
    QSize sizeHint() const override;

    // The muted look of the mute button follows the volume shown.
    void refreshMuteButton();
    // A movie without sound: the volume controls say so instead of moving nothing.
    void showSoundAvailable(bool hasSound);
    // The player's menu, opened by the bar's menu button.
    void setMenu(QMenu* menu) { menu_ = menu; }

    ValueSlider* timeSlider = nullptr;
    QLabel* currentTimeLabel = nullptr;
    QLabel* durationTimeLabel = nullptr;
    IconButton* playPauseButton = nullptr;  // checked while playing
    IconButton* prevFileButton = nullptr;
    IconButton* nextFileButton = nullptr;
    IconButton* muteButton = nullptr;
    ValueSlider* volumeSlider = nullptr;    // 0.0 to 5.0
    IconButton* fullWindowButton = nullptr; // checked in full window
    IconButton* earlyCaptionButton = nullptr;
    IconButton* laterCaptionButton = nullptr;
    QLabel* subSecondLabel = nullptr;       // the caption delay
    IconButton* showInspectorButton = nullptr;
    IconButton* showPlaylistButton = nullptr;
    QLabel* playlistPositionLabel = nullptr;
    IconButton* menuButton = nullptr;       // opens the player's menu

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPanel();
    QWidget* panel_ = nullptr;
    QMenu* menu_ = nullptr;
};
