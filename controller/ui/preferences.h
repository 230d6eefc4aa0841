// The preferences window: on-screen messages, fast seeking, the decoding
// controls, the caption controls and the video folder. It builds the window
// once and shows the stored settings each time it opens.
// The settings that are its own (messages, fast seeking) it stores and applies
// itself; every other change it announces, and the concern that owns what the
// control changes acts on it: the decoding mode on decodingChosen and the two
// check boxes, the playlist on whereButtonClicked. The caption controls are
// connected and refreshed by the captions concern through the accessors below.
//
// Thread: main thread.
#pragma once

#include "platform/named_mutex.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class MyCAOpenGLLayer;
class PreferenceSlider;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

class Preferences : public QObject {
    Q_OBJECT

public:
    struct Needs {
        // The video folder's path once resolved, none while no folder is chosen.
        std::function<std::optional<QString>()> whereFolderPath;
        // Puts a folder path on the where button, shortened to its room.
        std::function<void(const QString&)> setStringAtWhereButton;
        // The player is quitting: closing the window keeps it stored as open.
        std::function<bool()> isWillTerminateNotified;
    };

    // owner: the main window, which the preferences window stays over and
    // goes with. engine and movieMutex: fast seeking is applied to the engine
    // under the movie lock.
    Preferences(QWidget* owner, MyCAOpenGLLayer& engine, NamedMutex& movieMutex, Needs needs);

    // pWindow
    QWidget* window() const { return window_; }
    // Toggles the window; opening shows the stored settings.
    void clickPreferenceMenu();
    // The window's close notification.
    void willClosePreferences();
    bool isPreferencesOpened() const { return isPreferencesOpened_; }
    // The opening panel hides the window and shows it again when it closes.
    void setPreferencesOpened(bool opened) { isPreferencesOpened_ = opened; }
    void setNameAtFontNameButtonWithNewFont(const QFont& font);

    QCheckBox* isShowMessageCheck() const { return isShowMessageCheck_; }
    QCheckBox* isFastSeekingCheck() const { return isFastSeekingCheck_; }
    QComboBox* decodingPUBT() const { return decodingPUBT_; }  // item 0 native, item 1 FF
    QCheckBox* isGPUAccCheck() const { return isGPUAccCheck_; }
    QCheckBox* is10bitModeCheck() const { return is10bitModeCheck_; }
    QPushButton* fontNameButton() const { return fontNameButton_; }
    QCheckBox* isFontBoldCheck() const { return isFontBoldCheck_; }
    PreferenceSlider* fontSizeSlider() const { return fontSizeSlider_; }
    QLabel* fontSizeTF() const { return fontSizeTF_; }
    PreferenceSlider* captionSpacingSlider() const { return captionSpacingSlider_; }
    QLabel* captionSpacingTF() const { return captionSpacingTF_; }
    PreferenceSlider* captionMarginSlider() const { return captionMarginSlider_; }
    QLabel* captionMarginTF() const { return captionMarginTF_; }
    QComboBox* textEncodingPUBT() const { return textEncodingPUBT_; }
    QAbstractButton* whereButton() const { return whereButton_; }

signals:
    // Only what the user does; the program sets the controls quietly.
    void decodingChosen(int indexOfSelectedItem);
    void gpuAccelerationClicked(int state);
    void tenBitModeClicked(int state);
    void whereButtonClicked();
    // The user turned the on-screen messages off: the one shown goes.
    void messagesTurnedOff();
    // The window opens: the captions concern shows its stored values.
    void captionControlsShown();

private:
    QWidget* generalGroup();
    QWidget* decodingGroup();
    QWidget* captionGroup();
    QWidget* whereGroup();
    void clickIsShowMessageCheck(int state);
    // Seeks land on a key frame near the target instead of the picture asked for.
    void clickIsFastSeekingCheck(int state);
    void showStoredSettings();
    void showWhereFolder();

    QPointer<QWidget> window_;
    MyCAOpenGLLayer& engine_;
    NamedMutex& movieMutex_;
    Needs needs_;
    bool isPreferencesOpened_ = false;

    QCheckBox* isShowMessageCheck_ = nullptr;
    QCheckBox* isFastSeekingCheck_ = nullptr;
    QComboBox* decodingPUBT_ = nullptr;
    QCheckBox* isGPUAccCheck_ = nullptr;
    QCheckBox* is10bitModeCheck_ = nullptr;
    QPushButton* fontNameButton_ = nullptr;
    QCheckBox* isFontBoldCheck_ = nullptr;
    PreferenceSlider* fontSizeSlider_ = nullptr;
    QLabel* fontSizeTF_ = nullptr;
    PreferenceSlider* captionSpacingSlider_ = nullptr;
    QLabel* captionSpacingTF_ = nullptr;
    PreferenceSlider* captionMarginSlider_ = nullptr;
    QLabel* captionMarginTF_ = nullptr;
    QComboBox* textEncodingPUBT_ = nullptr;
    QAbstractButton* whereButton_ = nullptr;
};
