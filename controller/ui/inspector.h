// The inspector: a window of facts about the movie that plays (its name,
// frame rate, bit rate, size, video format, decoding marks, the engine's
// playback figures) and its sound list, from which the user picks the track
// to hear. It owns its lines and the list; the caption list lives in its
// content too but belongs to the captions.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class MyCAOpenGLLayer;
class NativeMedia;
class QAction;
class QButtonGroup;
class QLabel;
class QTimer;
class QUrl;
class QWidget;
struct ISO639Tables;

class Inspector : public QObject {
    Q_OBJECT

public:
    struct Needs {
        std::function<MyCAOpenGLLayer*()> engine;      // the FF engine: tracks, duration, figures
        std::function<NativeMedia*()> nativePlayer;    // null outside native playback
        std::function<bool()> isFFDecodingMode;
        std::function<bool()> isEnginePlaying;         // the engine's rate read under its lock
        std::function<int()> storedAudioRow;           // the current entry's sound row, saved with it
        std::function<void(int)> storeAudioRow;
        std::function<const ISO639Tables*()> languageTables;  // null until they are read
        std::function<QString(const QUrl&)> displayName;      // the entry's name, a disc's title for BDMV
        std::function<bool()> isTerminating;           // closing every window must not store the open state
        std::function<void(const QString& name, std::function<void(QAction*)>)> setCommandHandler;
        std::function<QAction*(const QString& name)> menuAction;
    };

    Inspector(QWidget& window, Needs needs, QObject* parent = nullptr);

    // Makes the content and its fixed lines once; the decoding marks may exist
    // already (the transport writes them from start-up on) and move inside.
    void build(QLabel*& decodingLabel, QLabel*& h264Label);
    bool isBuilt() const { return iContentView_ != nullptr; }

    int inspectorContentHeight() const;
    void setInspectorContentHeight(int height);
    void setStringAtInspector(const QString& name);
    void displayFpsBitrateVideoFormat(const QUrl& url);
    void showContentSize(const QString& text);
    // Load steps: after a successful open (collapsed, name, format lines) and
    // in the clean-up ("---", the sound list removed).
    void fillInspectorForLoadedMovie(const QUrl& url);
    void clearInspectorBeforeLoading();

    // Each replaces the list shown before.
    void displaySoundTracksForFF();
    void displaySoundTracksForNT();
    void removeSoundMatrices();
    QString formatStringOfAudioTrackAtIndex(int row) const;
    void updateStatisticsLine();

    void clickShowInspectorMenu(QAction* sender);
    void willCloseInspector();
    // Shows the window and stores it as open (at start-up, after the open panel).
    void showInspector();
    bool isInspectorOpened() const { return isInspectorOpened_; }

    QWidget* contentView() const { return iContentView_; }
    QWidget& window() const { return window_; }
    QLabel* fileNameLabel() const { return fileNameLabel_; }
    QLabel* fpsLabel() const { return fpsLabel_; }
    QLabel* bitrateLabel() const { return bitrateLabel_; }
    QLabel* csizeLabel() const { return csizeLabel_; }
    QLabel* videoLabel() const { return videoLabel_; }
    QLabel* statisticsLabel() const { return statisticsLabel_; }
    QWidget* soundMatrix() const { return soundMatrix_; }
    QButtonGroup* soundButtons() const { return soundButtons_; }
    // FF: the "audiotrack" keys in stream order; native: the item's track
    // indexes of its sound tracks, as text.
    const QStringList& soundTracks() const { return soundTracks_; }

signals:
    void videoFormatDisplayed();
    void openStateChanged(bool open);
    // The user picked a row naming another track, which now plays.
    void audioTrackChosen(int track);

private:
    enum class SoundSource { Engine, NativePlayer };
    void showSoundTracks();
    void buildSoundList(const QStringList& texts);
    void makeSoundRows(const QStringList& texts);
    void soundMatrixAction();
    void changeAudioTrack();
    int chosenTrack() const;
    void storeOpenState(bool open);
    void startStatisticsRefresh();

    QWidget& window_;
    Needs needs_;
    SoundSource soundSource_ = SoundSource::Engine;
    QWidget* iContentView_ = nullptr;
    QLabel* fileNameLabel_ = nullptr;
    QLabel* fpsLabel_ = nullptr;
    QLabel* bitrateLabel_ = nullptr;
    QLabel* csizeLabel_ = nullptr;
    QLabel* videoLabel_ = nullptr;
    QLabel* statisticsLabel_ = nullptr;        // the engine's figures while it plays
    QLabel* soundLabelMatrix_ = nullptr;       // made per load
    QWidget* soundMatrix_ = nullptr;           // made per load: a label, or one check box per track
    QButtonGroup* soundButtons_ = nullptr;     // the rows of soundMatrix_ with two or more tracks
    QStringList soundTracks_;
    QPointer<QTimer> statisticsTimer_;
    bool isInspectorOpened_ = false;
};
