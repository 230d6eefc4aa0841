// Captions over the picture: the caption timer looks the playback time up in
// the subtitle set every 0.05 s and, only when a caption changed, lays the new
// caption out and swaps the caption layers of the root layer (at their
// OverlaySlots, under and over the file name).
#include "subtitles/ui/caption_controller.h"

#include "platform/exception_log.h"
#include "subtitles/caption_layout.h"
#include "subtitles/my_subtitle.h"
#include "window/ui/overlay_slots.h"

#include <QTimer>

namespace {

// The caption timer's period: captions change on time to within this.
constexpr int kCaptionTimerMs = 50;

void removeLayer(std::shared_ptr<TextLayer>& layer) {
    if (!layer) return;
    layer->removeFromSuperlayer();
    layer.reset();
}

// Replaces a pair of caption layers by a new block at their slots.
void swapBlock(Layer& root, std::shared_ptr<TextLayer>& back, std::shared_ptr<TextLayer>& fore,
               const QList<std::shared_ptr<TextLayer>>& block, OverlaySlot backSlot, OverlaySlot foreSlot, bool shown) {
    if (block.size() != 2) return;
    removeLayer(back);
    removeLayer(fore);
    back = block[0];
    fore = block[1];
    back->hidden = !shown;
    fore->hidden = !shown;
    insertAtSlot(root, back, backSlot);
    insertAtSlot(root, fore, foreSlot);
}

}  // namespace

QSizeF CaptionController::captionViewSize() const { return needs_.captionViewSize(); }

// The fonts and outlines follow the view and the preferences at every layout
// (giving them to a million records at every resize held the window for
// seconds): a change only needs the captions laid out again.
void CaptionController::setFrameSizeToCaption(QSizeF) { resetSortedIdx(); }

void CaptionController::setStrokeWidthToCaption() { resetSortedIdx(); }

void CaptionController::resetSortedIdx() {
    if (iSubtitle_) iSubtitle_->resetSortedIdx();
}

QList<std::shared_ptr<TextLayer>> CaptionController::layers(const CaptionRecord* record, const std::shared_ptr<Layer>& root,
                                                        QSizeF frameSize, bool isBottom) {
    const captions::CaptionLayoutPrefs prefs =
        iSubtitle_ ? captions::captionLayoutPrefsOf(*iSubtitle_) : captions::CaptionLayoutPrefs{};
    static const captions::CaptionMeasure measure = captions::qtCaptionMeasure();
    std::optional<CaptionRecord> shown;
    if (record) {
        shown = *record;
        if (iSubtitle_) captions::applyCaptionFontsAndStrokes(*shown, *iSubtitle_, frameSize);
    }
    const captions::CaptionBlockLayout layout =
        captions::layoutCaptionBlock(shown ? &*shown : nullptr, frameSize, prefs, measure);
    const captions::CaptionBlock block =
        captions::captionBlockLayers(layout, root ? root->frame : QRectF(), frameSize, prefs, isBottom);
    return {block[0], block[1]};
}

QMap<QString, QList<std::shared_ptr<TextLayer>>> CaptionController::textLayerDic(qint32 ms,
                                                                           const std::shared_ptr<Layer>& root,
                                                                           QSizeF frameSize) {
    QMap<QString, QList<std::shared_ptr<TextLayer>>> blocks;
    if (!iSubtitle_) return blocks;
    guardBody(QStringLiteral("t...r...c...d...c"), [&] {
        for (const captions::CaptionBlockRequest& request : captions::changedCaptionBlocks(*iSubtitle_, ms)) {
            const CaptionRecord* record = request.record ? &*request.record : nullptr;
            blocks.insert(request.name, layers(record, root, frameSize, request.isBottom));
        }
    });
    return blocks;
}

void CaptionController::updateShowOfCaption() {
    const std::shared_ptr<Layer>& rootLayer = controls_.rootLayer;
    if (!iSubtitle_ || !rootLayer) return;
    const auto blocks = textLayerDic(needs_.playbackMilliseconds(), rootLayer, captionViewSize());
    if (blocks.isEmpty()) return;
    const auto bottom = blocks.contains(captions::kFstBottomBlock) ? blocks.value(captions::kFstBottomBlock)
                                                                   : blocks.value(captions::kFstSndBottomBlock);
    swapBlock(*rootLayer, rootBackTextLayer_, rootForeTextLayer_, bottom, OverlaySlot::BottomCaptionBack,
              OverlaySlot::BottomCaptionFore,
              isCaptionON_);
    swapBlock(*rootLayer, rootTopBackTextLayer_, rootTopForeTextLayer_, blocks.value(captions::kSndTopBlock),
              OverlaySlot::TopCaptionBack, OverlaySlot::TopCaptionFore, isCaptionON_);
    needs_.setNeedsDisplay();
}

void CaptionController::removeAllTextLayer() {
    removeLayer(rootBackTextLayer_);
    removeLayer(rootForeTextLayer_);
    removeLayer(rootTopBackTextLayer_);
    removeLayer(rootTopForeTextLayer_);
    needs_.setNeedsDisplay();
}

void CaptionController::startCaptionTimer() {
    stopCaptionTimer();
    captionTimer_ = new QTimer(this);
    captionTimer_->setInterval(kCaptionTimerMs);
    captionTimer_->setTimerType(Qt::PreciseTimer);
    connect(captionTimer_, &QTimer::timeout, this, &CaptionController::updateShowOfCaption);
    captionTimer_->start();
}

const QTimer* CaptionController::captionTimer() const { return captionTimer_; }

void CaptionController::stopCaptionTimer() {
    if (!captionTimer_) return;
    captionTimer_->stop();
    captionTimer_->deleteLater();  // it may be the timer whose tick is running now
    captionTimer_ = nullptr;
}
