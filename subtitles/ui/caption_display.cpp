// Captions over the picture: the caption timer looks the playback time up in
// the subtitle set every 0.05 s and, only when a caption changed, lays the new
// caption out and swaps the caption layers of the root layer (at their
// OverlaySlots, under and over the file name).
#include "app/ui/app_controller.h"

#include "controller/ui/native_media.h"
#include "platform/exception_log.h"
#include "subtitles/caption_layout.h"
#include "subtitles/my_subtitle.h"
#include "window/ui/overlay_slots.h"

#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

// The caption timer's period: captions change on time to within this.
constexpr int kCaptionTimerMs = 50;

void removeLayer(std::shared_ptr<TextLayer>& layer) {
    if (!layer) return;
    layer->removeFromSuperlayer();
    layer.reset();
}

// Replaces a pair of caption layers by a new block at the given indexes.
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

QSizeF AppController::captionViewSize() const {
    if (contentView) return QSizeF(contentView->size());
    return rootLayer ? rootLayer->frame.size() : QSizeF();
}

// The fonts and outlines follow the view and the preferences at every layout
// (giving them to a million records at every resize held the window for
// seconds): a change only needs the captions laid out again.
void AppController::setFrameSizeToCaption(QSizeF) {
    if (iSubtitle) iSubtitle->resetSortedIdx();
}

void AppController::setStrokeWidthToCaption() {
    if (iSubtitle) iSubtitle->resetSortedIdx();
}

std::optional<CaptionRecord> AppController::integratedFstBackForeMAS(const CaptionRecord* fst,
                                                                      const CaptionRecord* snd) {
    return captions::integratedFstBackForeMAS(fst, snd);
}

QList<std::shared_ptr<TextLayer>> AppController::layers(const CaptionRecord* record, const std::shared_ptr<Layer>& root,
                                                        QSizeF frameSize, bool isBottom) {
    const captions::CaptionLayoutPrefs prefs =
        iSubtitle ? captions::captionLayoutPrefsOf(*iSubtitle) : captions::CaptionLayoutPrefs{};
    static const captions::CaptionMeasure measure = captions::qtCaptionMeasure();
    std::optional<CaptionRecord> shown;
    if (record) {
        shown = *record;
        if (iSubtitle) captions::applyCaptionFontsAndStrokes(*shown, *iSubtitle, frameSize);
    }
    const captions::CaptionBlockLayout layout =
        captions::layoutCaptionBlock(shown ? &*shown : nullptr, frameSize, prefs, measure);
    const captions::CaptionBlock block =
        captions::captionBlockLayers(layout, root ? root->frame : QRectF(), frameSize, prefs, isBottom);
    return {block[0], block[1]};
}

QMap<QString, QList<std::shared_ptr<TextLayer>>> AppController::textLayerDic(qint32 ms,
                                                                           const std::shared_ptr<Layer>& root,
                                                                           QSizeF frameSize) {
    QMap<QString, QList<std::shared_ptr<TextLayer>>> blocks;
    if (!iSubtitle) return blocks;
    guardBody(QStringLiteral("t...r...c...d...c"), [&] {
        for (const captions::CaptionBlockRequest& request : captions::changedCaptionBlocks(*iSubtitle, ms)) {
            const CaptionRecord* record = request.record ? &*request.record : nullptr;
            blocks.insert(request.name, layers(record, root, frameSize, request.isBottom));
        }
    });
    return blocks;
}

void AppController::updateShowOfCaption() {
    if (!iSubtitle || !rootLayer) return;
    // The native player exists only while native mode plays, so the tick need
    // not read the decoding-mode setting from the store twenty times a second.
    const double seconds = player ? player->currentTime() : finalCurrentTimeSecForFF();
    const qint32 ms = qint32(std::trunc(seconds * 1000.0));
    const auto blocks = textLayerDic(ms, rootLayer, captionViewSize());
    if (blocks.isEmpty()) return;
    const auto bottom = blocks.contains(captions::kFstBottomBlock) ? blocks.value(captions::kFstBottomBlock)
                                                                   : blocks.value(captions::kFstSndBottomBlock);
    swapBlock(*rootLayer, rootBackTextLayer, rootForeTextLayer, bottom, OverlaySlot::BottomCaptionBack,
              OverlaySlot::BottomCaptionFore, isCaptionON);
    swapBlock(*rootLayer, rootTopBackTextLayer, rootTopForeTextLayer, blocks.value(captions::kSndTopBlock),
              OverlaySlot::TopCaptionBack, OverlaySlot::TopCaptionFore, isCaptionON);
    setNeedsDisplay();
}

void AppController::removeAllTextLayer() {
    removeLayer(rootBackTextLayer);
    removeLayer(rootForeTextLayer);
    removeLayer(rootTopBackTextLayer);
    removeLayer(rootTopForeTextLayer);
    setNeedsDisplay();
}

void AppController::startCaptionTimer() {
    if (captionTimer) {
        captionTimer->stop();
        captionTimer->deleteLater();
    }
    captionTimer = new QTimer(this);
    captionTimer->setInterval(kCaptionTimerMs);
    captionTimer->setTimerType(Qt::PreciseTimer);
    connect(captionTimer, &QTimer::timeout, this, &AppController::updateShowOfCaption);
    captionTimer->start();
}
