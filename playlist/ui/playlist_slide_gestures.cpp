// What the list view's swipes, the table's scroll origin and a resize of the
// playlist window do to the slide.
#include "app/ui/app_controller.h"

#include "app/ui/layer_view.h"
#include "platform/main_thread.h"
#include "playlist/playlist_model.h"
#include "playlist/playlist_slide_rules.h"
#include "playlist/ui/my_list_view.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_slide_motion.h"

void AppController::myListViewScrollGestureRightLeft(const Notification& notification) {
    if (!playlistModel()) return;
    const float amount = notification.userInfo.value(QStringLiteral("amount")).toFloat();
    movePlaylistLayerAmount(amount, playlistModel()->playlistMode != 1, true, true);
}

void AppController::myListViewScrollGestureRightLeftEnd(const Notification&) {
    std::unique_lock mode(modeMutex);
    const SlideState state = slideStateOf(*this);
    switch (swipeEndAction(state)) {
    case SwipeEndAction::Nothing:
        break;
    case SwipeEndAction::SnapBack:
        movePlaylistLayerAmount(static_cast<float>(kSnapBackAmount), true, true, true);
        break;
    case SwipeEndAction::Complete:
        playListLayerX = kSlidFactor * state.restingX;
        playListLayerMotion->moveTo(playListLayer, playListLayerX, kSwipeCompletionSeconds, false);
        if (listTV) listTV->showAll();
        reloadListTV(false);
        break;
    }
}

void AppController::myListViewScrollWheel(const Notification& notification) {
    countPercentageQuater = 0;
    QWheelEvent* event = MyListView::wheelEventOf(notification.userInfo);
    if (listTV && event) listTV->scrollWheel(event);
}

void AppController::myTableViewOriginY(const Notification& notification) {
    if (!playlistModel() || playlistModel()->playlistMode != 1) return;
    currentPlayListY = notification.userInfo.value(QStringLiteral("originy")).toFloat();
}

void AppController::listWindowWillStartLiveResize(const Notification&) {
    performOnMainThread([this] { instantMovePlaylistLayerToOriginal(); }, true);
}
