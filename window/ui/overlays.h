// The overlays over the picture: the entry's name along the top, short
// messages near the top centre, the native-mode count-down in the middle and
// the loading indicator over the main window. Every concern that puts text on
// the picture says it through this component; it owns those layers and the
// counter that decides when a message may go.
//
// Every text overlay is a pair, a back layer that draws the outline and a fore
// layer that draws the fill, made anew for every text and placed in the root
// layer at its OverlaySlot.
//
// Thread: main thread, except stopLoadingPI (any thread).
#pragma once

#include "platform/layer.h"
#include "window/ui/overlay_slots.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class LoadingIndicator;
class QVariantAnimation;
class QWidget;

class Overlays : public QObject {
    Q_OBJECT

public:
    struct Needs {
        // Runs task on the main thread after seconds (the run loop's timers).
        std::function<void(double seconds, std::function<void()> task)> scheduleAfter;
        // Repaints the layer tree after a change.
        std::function<void()> setNeedsDisplay;
    };

    // root: the layer tree over the picture. contentView: the view whose width
    // sizes the message (the root's width without one). indicatorParent: the
    // window the loading indicator spins over (none: no indicator).
    Overlays(std::shared_ptr<Layer> root, QWidget* contentView, QWidget* indicatorParent, Needs needs);
    ~Overlays() override;

    // Messages. A null text shows " "; with the IsShowMessage setting off the
    // message is removed instead.
    void setStringAtMsgTextLayer(const QString& text);
    // Shows text and hides it after seconds, unless a later message asked for
    // more time by then.
    void showMessageThenHide(const QString& text, double seconds);
    // The hiding half of showMessageThenHide, for a message already shown.
    void hideMessageAfter(double seconds);
    void removeMessageLayers();
    void hideMessageLayersIfShown();
    // Hidings still pending; while any is, the message stays and the pointer is kept.
    int keyCountClick() const { return keyCountClick_; }
    const std::shared_ptr<TextLayer>& foreMessageLayer() const { return rootForeMsgTextLayer_; }

    // The file-name pair. A null name hides the pair; " " shows the name shown last.
    void setStringAtFileNameLayer(const QString& name);
    void setFileNameLayersHidden(bool hidden);
    // The name shown last, without its extension.
    const QString& finalFileNameStringAtTitle() const { return finalFileNameStringAtTitle_; }

    // The count-down of a native load, fading while it shows.
    void displayCountDownNumber(const QString& number);
    void removeCountDownTextLayer();
    const std::shared_ptr<TextLayer>& countDownTextLayer() const { return countDownTextLayer_; }

    void startLoadingPI();
    void stopLoadingPI();  // any thread: waits for the main thread
    void stopLPI();

private:
    void restoreHiddenMsgTextLayer();
    void insertPair(std::shared_ptr<TextLayer>& back, std::shared_ptr<TextLayer>& fore, OverlaySlot backSlot,
                    OverlaySlot foreSlot);

    std::shared_ptr<Layer> root_;
    QPointer<QWidget> contentView_;
    QPointer<LoadingIndicator> indicator_;
    Needs needs_;

    std::shared_ptr<TextLayer> rootBackMsgTextLayer_, rootForeMsgTextLayer_;
    std::shared_ptr<TextLayer> rootBackFileNameLayer_, rootForeFileNameLayer_;
    std::shared_ptr<TextLayer> countDownTextLayer_;
    std::unique_ptr<QVariantAnimation> countDownFade_;
    QString finalFileNameStringAtTitle_;
    int keyCountClick_ = 0;
};
