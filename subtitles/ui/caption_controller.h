// CaptionController: the captions of the movie that plays.
//
// It owns the subtitle set of the loaded movie, the caption timer that looks
// the playback time up in it every 0.05 s, the caption layers it puts into the
// root layer (bottom block at indexes 1 and 2, top block at 5 and 6), the
// caption load on its worker, the inspector's caption list, the caption menu
// items and bar buttons, and the caption section of the preferences.
//
// What it needs of the rest of the player comes in Needs, filled by its
// owner; what it tells the rest goes out through its signals. The widgets it
// drives are made by others (the menus, the control bar, the preferences
// window) and handed over once, in install().
//
// Threads: every member runs on the main thread. The caption worker's
// threads only open a prepared set; it comes back on the main thread.
// encodingMutex (held by every load and by the hand-over of its set) guards
// iSubtitle against a load that would replace it meanwhile.
#pragma once

#include "platform/layer.h"
#include "platform/named_mutex.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MySubtitle;
class CaptionLoadWorker;
struct CaptionOpening;
struct CaptionRecord;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFontDialog;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class CaptionController : public QObject {
    Q_OBJECT

public:
    // The inspector's columns, as its other lines use them (points from the left).
    struct InspectorColumns {
        int headingX = 0;
        int headingWidth = 0;
        int valueX = 0;
        int valueWidth = 0;
        QFont rowFont;
    };

    struct Needs {
        // The playback position of the movie that plays, in milliseconds.
        std::function<qint32()> playbackMilliseconds;
        // The size the captions are laid out for: the content view's.
        std::function<QSizeF()> captionViewSize;
        std::function<void()> setNeedsDisplay;
        // The main menu's item of that object name, or null.
        std::function<QAction*(const QString&)> menuAction;
        // Makes the handler the one of the named command (its menu item and shortcut).
        std::function<void(const QString&, std::function<void(QAction*)>)> setCommandHandler;
        // The overlay's message: shown, hidden after seconds unless a later
        // message asked for more time, and shown then hidden in one call.
        std::function<void(const QString&)> setStringAtMsgTextLayer;
        std::function<void(double)> hideMessageAfter;
        std::function<void(const QString&, double)> showMessageThenHide;
        // The caption group of menu items and buttons, enabled while captions are loaded.
        std::function<void(bool)> setEnableControlAboutCaption;
        // The playlist: the current row redrawn ("new": the caption files found).
        std::function<void(const QString&)> postUpdateCurrentRowOnly;
        std::function<bool()> isAnyMovieLoaded;
        std::function<bool()> isAutoPlayed;
        std::function<bool()> isPlaylistEmpty;
        // Whether a load looks for Blu-ray folders, and the folder it may look in.
        std::function<bool()> isDiscLookup;
        std::function<std::optional<QUrl>()> whereFolder;
        // The caption files opened join the ones the user may read again.
        std::function<void(const QList<QUrl>&)> rememberCaptionFiles;
        // The current entry's caption choice and delays, restored at every load.
        std::function<QStringList()> savedCaptionOrder;
        std::function<QVariantMap()> savedCaptionDelays;
        // The movie timer, stopped and started again at the end of every load.
        std::function<void()> restartMovieTimer;
        // Around a reload of the playing movie's captions: what the other
        // concerns stop before it (records, timers, the sound list), the movie
        // it reloads, and what they show again after it.
        std::function<void()> prepareCaptionReload;
        std::function<QUrl()> playingMovieURL;
        std::function<void()> finishCaptionReload;
        // The inspector's content, where the caption list goes under the sound list.
        std::function<QWidget*()> inspectorContent;
        std::function<int()> inspectorContentHeight;
        std::function<void(int)> setInspectorContentHeight;
        std::function<InspectorColumns()> inspectorColumns;
        // A line of the inspector's look at x, top (from the top-left), width wide.
        std::function<QLabel*(QWidget* parent, const QString& text, int x, int top, int width, Qt::Alignment)>
            makeInspectorLine;
        // The preferences window: whether it is open, and its font button.
        std::function<bool()> isPreferencesOpened;
        std::function<void(const QFont&)> showFontOnFontNameButton;
        std::function<QWidget*()> preferencesWindow;
    };

    // What the others made and the captions drive; any may be null.
    struct Controls {
        std::shared_ptr<Layer> rootLayer;  // the layer tree the captions go into
        QLabel* subSecondLabel = nullptr;  // the bar's delay label
        QAbstractButton* laterCaptionButton = nullptr;
        QAbstractButton* earlyCaptionButton = nullptr;
        QPushButton* fontNameButton = nullptr;
        QCheckBox* isFontBoldCheck = nullptr;
        QComboBox* textEncodingPUBT = nullptr;
        QLabel* fontSizeTF = nullptr;
        QLabel* captionSpacingTF = nullptr;
        QLabel* captionMarginTF = nullptr;
        // The sliders, set without telling anyone (their changes come to the click members).
        std::function<void(double)> setFontSizeSliderQuietly;
        std::function<void(double)> setCaptionSpacingSliderQuietly;
        std::function<void(double)> setCaptionMarginSliderQuietly;
    };

    CaptionController(NamedMutex& encodingMutex, Needs needs, QObject* parent = nullptr);
    ~CaptionController() override;

    // Once, when the menus, the bar and the preferences exist: takes the
    // controls and connects the menu items and the buttons. The items stay
    // disabled until a load enables them, except the encoding item. False
    // when it had been installed already (the controls are then left alone).
    bool install(Controls controls);

    // The loaded set; null while none is loaded or a load is under way.
    const std::shared_ptr<MySubtitle>& iSubtitle() const { return iSubtitle_; }
    bool isCaptionON() const { return isCaptionON_; }
    // A resize turns the captions off while the window changes.
    void setIsCaptionON(bool shown) { isCaptionON_ = shown; }
    const QTimer* captionTimer() const;
    void stopCaptionTimer();
    QWidget* captionMatrix() const;
    QFontDialog* fontPanel() const;
    // The layers shown now; null when none is.
    const std::shared_ptr<TextLayer>& rootBackTextLayer() const { return rootBackTextLayer_; }
    const std::shared_ptr<TextLayer>& rootForeTextLayer() const { return rootForeTextLayer_; }
    const std::shared_ptr<TextLayer>& rootTopBackTextLayer() const { return rootTopBackTextLayer_; }
    const std::shared_ptr<TextLayer>& rootTopForeTextLayer() const { return rootTopForeTextLayer_; }

    // Layout and display (caption_display.cpp). A block is [back container, fore container].
    void setFrameSizeToCaption(QSizeF size);
    void resetSortedIdx();
    QMap<QString, QList<std::shared_ptr<TextLayer>>> textLayerDic(qint32 ms, const std::shared_ptr<Layer>& root,
                                                                  QSizeF frameSize);
    void updateShowOfCaption();  // the caption timer's tick
    void removeAllTextLayer();
    QSizeF captionViewSize() const;

    // Loading (caption_loading.cpp). A load prepares the set and restarts the
    // movie timer; the worker opens the set and hands it to
    // finishLoadingCaptionFiles, which shows the captions and starts the caption timer.
    void loadCaptionFiles(const QUrl& movieURL);
    // Drops the set and makes the load under way stale (every load, the clean-up before one).
    void abandonCaptionFiles();
    bool isLoadingCaptionFiles() const;
    // Opens a prepared set on the worker: openCaptionFiles unless a test puts its own here.
    std::function<void(MySubtitle&, const CaptionOpening&)> openCaptionFilesOfMovie;
    // The per-font caption settings of the font in force.
    double valueForCPFSetting(const QString& key);
    void saveValue(double value, const QString& cpfSetting);
    void changeAndApplyTextEncoding();

    // The inspector's caption list (caption_list.cpp).
    void displayCaptionLists();
    void removeCaptionLists();

    // Menus and bar buttons (caption_actions.cpp).
    void clickShowLaterMenu(QAction* sender);
    void clickShowEarlyMenu(QAction* sender);
    void clickLaterCaptionButton();
    void clickEarlyCaptionButton();
    void clickPositionUpMenu(QAction* sender);
    void clickPositionDownMenu(QAction* sender);
    void clickAnotherDefaultColorMenu(QAction* sender);
    void clickHideCaptionMenu(QAction* sender);
    void clickChangeTextEncoding(QAction* sender);
    void clickTextEncodingPUBT(int index);

    // The caption section of the preferences (caption_preferences.cpp).
    void refreshCaptionValuesInPrefernces();
    void clickCaptionSpacingSlider(double value);
    void clickCaptionMarginSlider(double value);
    void clickFontSizeSlider(double value);
    void clickIsFontBoldCheck(int state);
    void clickPrefFontNameButton();
    void changeFont(const QFont& font);

signals:
    // A loaded set adds rows to the inspector's lists: one per entry, and
    // one for showing both when there are two or more.
    void captionRowsAdded(int rows);
    // The entry's caption choice (orders) and delays changed: kept for the entry.
    void captionOrderChanged(const QStringList& orders);
    void captionDelaysChanged(const QVariantMap& delays);

private:
    void setStrokeWidthToCaption();
    QList<std::shared_ptr<TextLayer>> layers(const CaptionRecord* record, const std::shared_ptr<Layer>& root,
                                             QSizeF frameSize, bool isBottom);
    void startCaptionTimer();
    void finishLoadingCaptionFiles(std::shared_ptr<MySubtitle> set);
    std::shared_ptr<MySubtitle> newSubtitleSet();
    void showLoadedCaptions();
    void captionMatrixAction(int row);
    void captionMatrixSelectRows(const std::vector<qint64>& rows);
    QWidget* makeCaptionCheckBoxes(QWidget* content, const QStringList& labels, QRect place, const QFont& font);
    void doCaptionDelayPlus(qint32 milliseconds);
    void refreshSubSecondLabelMsgTextLayer(bool withMessage);
    void positionUpDown(bool up);
    // A movie plays that is no longer in the playlist: a reload could not find it.
    bool isCaptionReloadRefused();
    void hideMessageLater();
    void connectMenuItems();
    void connectButtonsAndPreferences();

    NamedMutex& encodingMutex_;
    Needs needs_;
    Controls controls_;
    bool isInstalled_ = false;
    std::shared_ptr<MySubtitle> iSubtitle_;  // encodingMutex_ held to replace it
    bool isCaptionON_ = true;
    QPointer<QTimer> captionTimer_;          // every 0.05 s while a set is loaded
    std::unique_ptr<CaptionLoadWorker> captionLoader_;
    std::shared_ptr<TextLayer> rootBackTextLayer_, rootForeTextLayer_;
    std::shared_ptr<TextLayer> rootTopBackTextLayer_, rootTopForeTextLayer_;
    QPointer<QLabel> captionLabelMatrix_;    // made per load
    QPointer<QWidget> captionMatrix_;        // made per load: a label, or one check box per label
    QPointer<QFontDialog> fontPanel_;
};
