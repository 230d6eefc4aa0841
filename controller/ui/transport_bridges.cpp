// Calls from loading and the transport into the other concerns (overlays,
// inspector, captions, playlist, menu state), each behind one member. Where
// the concern has not declared its member yet, the bridge does the part that
// needs nothing of it, so loading and playback work on their own.
#include "app/ui/app_controller.h"

#include "app/ui/loading_indicator.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/ui/value_slider.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

namespace {

void hideIfShown(const std::shared_ptr<TextLayer>& layer) {
    if (layer && !layer->hidden) layer->hidden = true;
}

void removeLayer(std::shared_ptr<TextLayer>& layer) {
    if (!layer) return;
    layer->removeFromSuperlayer();
    layer.reset();
}

// Items of the play group besides the time slider and the full-window button.
constexpr const char* kPlayGroupItems[] = {
    "forwardMenuItem", "backwardMenuItem", "skipForwardMenuItem", "enterFullScreenMenuItem", "increaseMenuItem",
    "decreaseMenuItem", "sarMenuItem",     "s4x3MenuItem",        "s169MenuItem",            "s185MenuItem",
    "s235MenuItem",    "s240MenuItem",
};

}  // namespace

void AppController::hideMessageLayersIfShown() {
    hideIfShown(rootBackMsgTextLayer);
    hideIfShown(rootForeMsgTextLayer);
    setNeedsDisplay();
}

// Counts the pending hide request as the overlays' protocol does, so that the
// idle pointer waits for it; the message itself is the overlays' to draw.
void AppController::showMessageForSeconds(const QString&, double seconds) {
    ++keyCountClick;
    scheduleAfter(seconds, [this] {
        if (--keyCountClick == 0) hideMessageLayersIfShown();
        keyCountClick = std::max(keyCountClick, 0);
    });
}

void AppController::resetSortedIdxOfCaptions() {}

void AppController::postUpdateCurrentRowOnly(const QString&) {}

void AppController::markCurrentEntryPlayed() {
    if (QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem"))) trash->setEnabled(true);
}

void AppController::startFollowingEntryAfterEnd() {}

// Without the playlist's re-open, the entry is simply loaded again.
void AppController::reOpenCurrentEntry() {
    if (reOpenURL.isEmpty()) return;
    cleanBeforeLoading();
    loadMovieFile(reOpenURL);
}

void AppController::showPictureOfEngine(bool shown) {
    if (!pictureView) return;
    pictureView->setVisible(shown);
    if (shown) pictureView->lower();
}

void AppController::clearOverlaysAndListsBeforeLoading() {
    removeLayer(rootBackTextLayer);
    removeLayer(rootForeTextLayer);
    removeLayer(rootTopBackTextLayer);
    removeLayer(rootTopForeTextLayer);
    hideIfShown(rootBackFileNameLayer);
    hideIfShown(rootForeFileNameLayer);
    if (countDownTextLayer && !countDownTextLayer->hidden) {
        countDownTextLayer->text = StyledText(QStringLiteral(" "));
        countDownTextLayer->hidden = true;
    }
    titleBar()->setFileName({});
    if (QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem"))) trash->setEnabled(false);
    setNeedsDisplay();
}

void AppController::showLoadedEntryInPlaylist(bool) { movieControlBar()->playlistPositionLabel->setText(QStringLiteral(" ")); }

void AppController::fillInspectorAfterOpen(const QUrl& url) {
    const QString name = displayNameOfEntry(url);
    inspectorTitle = name;
    showFileNameOnOverlay(name);
}

void AppController::loadCaptionsAndStartTimers(const QUrl&) { startMovieTimerAndCaptionTimer(); }

void AppController::setEnableControlsForLoad(bool loaded) {
    MovieControlView* bar = movieControlBar();
    bar->timeSlider->setEnabled(loaded);
    bar->fullWindowButton->setEnabled(loaded);
    for (const char* item : kPlayGroupItems)
        if (QAction* action = menuAction(QString::fromLatin1(item))) action->setEnabled(loaded);
    if (!loaded) {
        bar->prevFileButton->setEnabled(false);
        bar->nextFileButton->setEnabled(false);
        bar->earlyCaptionButton->setEnabled(false);
        bar->laterCaptionButton->setEnabled(false);
    }
}

bool AppController::isPlaylistEmpty() const { return true; }

QString AppController::displayNameOfEntry(const QUrl& url) { return QFileInfo(url.path()).fileName(); }

void AppController::showFileNameOnOverlay(const QString& name) { titleBar()->setFileName(QFileInfo(name).completeBaseName()); }

void AppController::stopLoadingIndicator() {
    if (auto* indicator = qobject_cast<LoadingIndicator*>(pi)) {
        indicator->stopAnimation();
        indicator->hide();
    }
}
