// What the list view's swipes, the table's scroll origin and a resize of the
// playlist window do to the slide.
#include "playlist/ui/playlist_window.h"

#include "platform/ui/layer_view.h"
#include "platform/main_thread.h"
#include "playlist/playlist_model.h"
#include "playlist/playlist_slide_rules.h"
#include "playlist/ui/my_list_view.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_slide_motion.h"

void PlaylistWindow::myListViewScrollGestureRightLeft(const Notification& notification) {
    // A notification without an amount counts as 0.
    const float amount = notification.userInfo.value(QStringLiteral("amount")).toFloat();
    // In file mode original is false, as in the first step of simulRGesture; in any other mode it
    // is true.
    movePlaylistLayerAmount(amount, playlist.model().playlistMode != 1, true, true);
}

void PlaylistWindow::myListViewScrollGestureRightLeftEnd(const Notification&) {
    // Held from reading the state to acting on it, so that no other thread's step comes between.
    // SnapBack locks it a second time inside movePlaylistLayerAmount.
    std::unique_lock mode(modeMutex_);
    const SlideState state = slideStateOf(*this);
    switch (swipeEndAction(state)) {
    case SwipeEndAction::Nothing:
        break;
    case SwipeEndAction::SnapBack:
        movePlaylistLayerAmount(static_cast<float>(kSnapBackAmount), true, true, true);
        break;
    case SwipeEndAction::Complete:
        // The rest of the way is one timed movement to kSlidFactor times the resting centre. The
        // target is stored first, as in a normal step, and the layer is not hidden on arrival.
        playListLayerX = kSlidFactor * state.restingX;
        playListLayerMotion->moveTo(playListLayer, playListLayerX, kSwipeCompletionSeconds, false);
        if (listTV) listTV->showAll();
        reloadListTV(false);
        break;
    }
}

void PlaylistWindow::myListViewScrollWheel(const Notification& notification) {
    // Cleared before scrolling, so rows coming into view are not filled from the cache.
    needs_.setRowCacheReusable(false);
    QWheelEvent* event = MyListView::wheelEventOf(notification.userInfo);
    if (listTV && event) listTV->scrollWheel(event);
}

void PlaylistWindow::myTableViewOriginY(const Notification& notification) {
    // Only the file list's origin is kept. Storing the group list's would lose the place
    // showFileListAfterSlide goes back to.
    if (playlist.model().playlistMode != 1) return;
    currentPlayListY = notification.userInfo.value(QStringLiteral("originy")).toFloat();
}

void PlaylistWindow::listWindowWillStartLiveResize(const Notification&) {
    performOnMainThread([this] { instantMovePlaylistLayerToOriginal(); }, true);
}
