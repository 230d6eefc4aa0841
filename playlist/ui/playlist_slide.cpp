// One step of the slide between the file list and the group list, the instant
// return every other concern uses before it changes the playlist, and the
// table operations the steps share.
#include "playlist/ui/playlist_window.h"

#include "platform/ui/layer_view.h"
#include "platform/exception_log.h"
#include "platform/main_thread.h"
#include "playlist/playlist_model.h"
#include "playlist/playlist_row_layout.h"
#include "playlist/playlist_slide_rules.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_slide_motion.h"
#include "playlist/ui/playlist_slide_script.h"
#include "playlist/ui/playlist_view_model.h"

#include <QAbstractButton>
#include <QHeaderView>

namespace {

constexpr int kFileListMode = 1;
constexpr int kGroupListMode = 0;

void setPlaylistMode(PlaylistWindow& c, int mode) { c.playlist.model().playlistMode = mode; }

// The list area's size as the layer tree over it has it.
QRectF listAreaBounds(const PlaylistWindow& c) {
    // Without the layer view, the root layer's own frame gives the size, so there is an area to
    // measure either way.
    const QSizeF size = c.playListLayerView ? QSizeF(c.playListLayerView->size()) : c.rootPlayListLayer->frame.size();
    return QRectF(QPointF(0, 0), size);
}

// imageFromTableView: the visible part of the file list at the given origin.
QImage imageFromTableView(PlaylistWindow& c, float originY) {
    // With no table the image is null, and SnapshotLayer then paints nothing. Otherwise the table
    // really scrolls to originY before the grab and stays there.
    if (!c.listTV) return QImage();
    c.listTV->scrollToOriginY(originY);
    return c.listTV->viewport()->grab().toImage();
}

// Replaces the snapshot with a fresh one at the list area's resting place. The old movement is
// stopped and the old layer taken out first, so two pictures of the list never lie over each
// other.
void makeSnapshotOfFileList(PlaylistWindow& c) {
    if (c.playListLayerMotion) c.playListLayerMotion->stop();
    if (c.playListLayer) c.playListLayer->removeFromSuperlayer();
    const QRectF bounds = listAreaBounds(c);
    c.rootPlayListLayer->frame = bounds;
    auto snapshot = std::make_shared<SnapshotLayer>();
    snapshot->name = QStringLiteral("playListLayer");
    snapshot->frame = bounds;
    snapshot->masksToBounds = true;
    // Selected rows would be frozen into the picture, so the selection goes before the grab.
    c.selectRowsOfListTV({});
    snapshot->image = imageFromTableView(c, c.currentPlayListY);
    // The top edge stays put while the window is resized.
    snapshot->addConstraint({LayerAttribute::MaxY, LayerAttribute::MaxY, 0.0});
    c.rootPlayListLayer->insertSublayer(snapshot, 0);
    c.playListLayer = snapshot;
    snapshot->hidden = false;
}

// Sets how much of the table the snapshot leaves free. A step whose width is neither All nor
// Uncovered leaves the table as it is. The narrowed table is reloaded with its selection kept.
void applyTableWidth(PlaylistWindow& c, const SlideStep& step) {
    if (!c.listTV) return;
    if (step.width == TableWidth::All) {
        c.listTV->showAll();
    } else if (step.width == TableWidth::Uncovered) {
        c.listTV->setSwidth(static_cast<float>(step.uncoveredWidth));
        c.reloadListTV(false);
    }
}

// The mode has to change before the reload, because numberOfRowsInTableView counts groups or files
// by it. The scroll comes last, since it checks the row against the reloaded row count.
void showGroupListAfterSlide(PlaylistWindow& c) {
    setPlaylistMode(c, kGroupListMode);
    c.setChangePlaylistButtonState(kGroupListMode);
    c.setListTVRowHeight(static_cast<float>(kGroupRowHeight));
    c.reloadListTV(true);
    c.scrollRowIntoViewWithNeighbours(c.playlist.model().groups.indexList);
}

void showFileListAfterSlide(PlaylistWindow& c) {
    if (c.listTV) c.listTV->showAll();
    setPlaylistMode(c, kFileListMode);
    c.setChangePlaylistButtonState(kFileListMode);
    c.setListTVRowHeight(static_cast<float>(kFileRowHeight));
    c.reloadListTV(true);
    // Returns to the origin myTableViewOriginY last stored. This waits for the reload, as the
    // origin only fits file rows at file row height.
    if (c.listTV) c.listTV->scrollToOriginY(c.currentPlayListY);
}

}  // namespace

// Gathers what planSlideStep and swipeEndAction decide from. positionX is the position last
// decided, not the one shown mid-animation. A new snapshot would be centred in the list area, at
// 150 for a width of 300.
SlideState slideStateOf(const PlaylistWindow& c) {
    SlideState state;
    state.playlistMode = c.playlist.model().playlistMode;
    state.hasSnapshot = c.playListLayer != nullptr;
    state.restingX = c.originalPositionX;
    state.positionX = c.playListLayerX;
    state.newSnapshotX = listAreaBounds(c).center().x();
    return state;
}

// Runs one slide step: planSlideStep decides from the current state, and the rest carries out its
// plan. Off the main thread the call hands itself over, through the running script if there is
// one, so that destroying the script can drop a step still waiting.
void PlaylistWindow::movePlaylistLayerAmount(float amount, bool original, bool effect, bool gesture) {
    if (!isMainThread()) {
        // The arguments are captured by value because a cancelled script stops waiting and returns
        // while the queued step may still exist.
        auto step = [=, this] { movePlaylistLayerAmount(amount, original, effect, gesture); };
        if (PlaylistSlideScript* script = PlaylistSlideScript::current())
            script->runOnMainThread(step);
        else
            performOnMainThread(step, true);
        return;
    }
    // Locked only after the change of thread, so a script thread never holds it while waiting for
    // the main thread. The end of a swipe calls in here with the mutex already held, so it must
    // allow the same thread to lock it again.
    std::unique_lock mode(modeMutex_);
    guardBody(QStringLiteral("m...p...a::::"), [&] {
        if (!rootPlayListLayer) return;
        const SlideStep step = planSlideStep(slideStateOf(*this), amount, original, effect, gesture);
        if (step.ignored) return;
        // Must precede moveTo, which would otherwise move the previous layer.
        if (step.makesSnapshot) makeSnapshotOfFileList(*this);
        originalPositionX = static_cast<float>(step.restingX);
        // The target is stored at once, so the next step adds to it even while the animation is
        // still on its way.
        playListLayerX = step.positionX;
        playListLayerMotion->moveTo(playListLayer, step.positionX, step.seconds, step.hideWhenBack);
        if (step.hideAtOnce) hidePlayListLayer(true);
        applyTableWidth(*this, step);
        if (step.showsGroupList) showGroupListAfterSlide(*this);
        if (step.showsFileList) showFileListAfterSlide(*this);
    });
}

// A zero amount with effect and gesture off asks for the return without a swipe's movement.
void PlaylistWindow::instantMovePlaylistLayerToOriginal() { movePlaylistLayerAmount(0.0f, true, false, false); }

void PlaylistWindow::setListTVRowHeight(float height) {
    if (!listTV) return;
    // The header takes whole pixels, so a fraction in height is cut off.
    listTV->verticalHeader()->setDefaultSectionSize(static_cast<int>(height));
}

void PlaylistWindow::hidePlayListLayer(bool hidden) {
    if (!playListLayer) return;
    playListLayer->hidden = hidden;
    // Changing the flag repaints nothing by itself, so the view is asked to.
    if (playListLayerView) playListLayerView->update();
}

// Checked stands for the file list. clickChangePlaylistButton also calls this to put the button
// back when a slide is already running.
void PlaylistWindow::setChangePlaylistButtonState(int state) {
    if (changePlaylistButton) changePlaylistButton->setChecked(state == kFileListMode);
}
