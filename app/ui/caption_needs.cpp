// Making the captions' component and giving it what it needs of the other
// concerns: the movie's clock, the overlays' messages, the menus, the
// playlist's entry, the inspector's columns and the preferences window.
#include "app/ui/app_controller.h"

#include "controller/ui/inspector.h"
#include "app/settings.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/inspector_window.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/native_media.h"
#include "controller/ui/preferences.h"
#include "platform/ui/command_table.h"
#include "controller/ui/preferences_slider.h"
#include "playlist/playlist_model.h"
#include "playlist/sandbox_access.h"
#include "playlist/ui/playlist_controller.h"
#include "subtitles/ui/caption_controller.h"
#include "window/ui/overlays.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

using Needs = CaptionController::Needs;

// The pointer is taken by reference so that the caller's own member is cleared along with the
// timer. deleteLater leaves the object alive until control returns to the event loop, so this can
// run inside the timer's own timeout; stop keeps it from firing again until then. A null pointer
// returns at once.
void stopAndDrop(QPointer<QTimer>& timer) {
    if (!timer) return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

// The closures hold the controller by reference and look up its members when they are called, not
// when they are filled in. So a player or view replaced later is picked up, but the controller
// must outlive the component that owns these closures.
void fillScreenNeeds(AppController& c, Needs& needs) {
    needs.playbackMilliseconds = [&c] {
        // The native player exists only while native mode plays, so the tick need
        // not read the decoding-mode setting from the store twenty times a second.
        const double seconds = c.player ? c.player->currentTime() : c.finalCurrentTimeSecForFF();
        // Fractions of a millisecond are cut off towards zero, not rounded: 1.2349 s becomes 1234.
        return qint32(std::trunc(seconds * 1000.0));
    };
    // The view's size comes first and the root layer's frame stands in while there is no view.
    // With neither, the result is a default QSizeF, which is invalid (-1 by -1), not zero by zero.
    needs.captionViewSize = [&c] {
        if (c.contentView) return QSizeF(c.contentView->size());
        return c.rootLayer ? c.rootLayer->frame.size() : QSizeF();
    };
    needs.setNeedsDisplay = [&c] { c.setNeedsDisplay(); };
    // Gives null as long as the controller has no command table, so the result has to be tested
    // before use.
    needs.menuAction = [&c](const QString& name) { return c.menuAction(name); };
    needs.setCommandHandler = [&c](const QString& name, std::function<void(QAction*)> handler) {
        c.commands().setHandler(name, std::move(handler));
    };
    needs.setStringAtMsgTextLayer = [&c](const QString& text) { c.setStringAtMsgTextLayer(text); };
    needs.hideMessageAfter = [&c](double seconds) { c.overlays().hideMessageAfter(seconds); };
    needs.showMessageThenHide = [&c](const QString& text, double seconds) { c.showMessageThenHide(text, seconds); };
    needs.setEnableControlAboutCaption = [&c](bool flag) { c.setEnableControlAboutCaption(flag); };
}

void fillMovieAndPlaylistNeeds(AppController& c, Needs& needs) {
    needs.postUpdateCurrentRowOnly = [&c](const QString& tag) { c.postUpdateCurrentRowOnly(tag); };
    needs.isAnyMovieLoaded = [&c] { return c.isAnyMovieLoaded(); };
    needs.isAutoPlayed = [&c] { return c.isAutoPlayed; };
    needs.isPlaylistEmpty = [&c] { return c.isPlaylistEmpty(); };
    // Empty both without a playlist and while the folder has no whereURL. Unlike the preferences'
    // lookup of the same folder, this one does not try to restore a folder that is only stored.
    needs.whereFolder = [&c] { return c.playlist() ? c.playlist()->whereFolder().whereURL : std::nullopt; };
    needs.savedCaptionOrder = [&c] { return c.currentEntry().reOpenSubtitleIdxs; };
    // The entry keeps delays in its own type and the component works with a variant map. The
    // captionDelaysChanged connection converts the other way, so the two conversions have to stay
    // a matching pair.
    needs.savedCaptionDelays = [&c] { return variantMapOfDelays(c.currentEntry().reOpenDelayDic); };
    // The old timer is stopped before the new start because deleteLater alone would let it go on
    // firing until the event loop deletes it.
    needs.restartMovieTimer = [&c] {
        if (c.movieTimer) {
            c.movieTimer->stop();
            c.movieTimer->deleteLater();
        }
        c.startMovieTimerAndCaptionTimer();
    };
    // First half of a caption reload; finishCaptionReload is the second and puts back the sound
    // list removed here. Anything taken down in this closure needs a counterpart there or in the
    // restart of the timer.
    needs.prepareCaptionReload = [&c] {
        // The model test also guards the playlist itself: saveTotalFdFlsData uses the playlist
        // pointer without checking it.
        if (c.playlistModel()) c.saveTotalFdFlsData(QStringLiteral("auto"));
        if (c.isPreventingSleep) c.releaseDisplaySleepAssertion();
        stopAndDrop(c.movieTimer);
        // The sound list goes with the caption list; both are shown again after the reload.
        c.inspector().removeSoundMatrices();
        // The sound rows are counted again by the redisplay after the reload.
        c.countSoundCaption = std::max<int>(1, int(c.inspector().soundTracks().size()));
    };
    needs.playingMovieURL = [&c] { return c.currentEntry().url(); };
    needs.finishCaptionReload = [&c] {
        // The mode is read when the reload ends, so the list shown is the one for the mode in
        // force at that moment.
        if (currentDecodingMode() == kFFDecodingMode) {
            c.inspector().displaySoundTracksForFF();
        } else {
            c.inspector().displaySoundTracksForNT();
        }
    };
}

void fillWindowNeeds(AppController& c, Needs& needs) {
    needs.inspectorContent = [&c] { return c.inspector().contentView(); };
    needs.inspectorContentHeight = [&c] { return c.inspector().inspectorContentHeight(); };
    needs.setInspectorContentHeight = [&c](int height) { c.inspector().setInspectorContentHeight(height); };
    // Nothing is captured, since the columns come from free functions of the inspector. They are
    // asked on each call, so widths and font are not frozen at the time of filling.
    needs.inspectorColumns = [] {
        return CaptionController::InspectorColumns{inspector::kHeadingX, inspector::headingWidth(), inspector::valueX(),
                                                   inspector::valueWidth(), inspector::smallControlFont()};
    };
    needs.makeInspectorLine = &inspector::makeLine;
    needs.isPreferencesOpened = [&c] { return c.preferences().isPreferencesOpened(); };
    needs.showFontOnFontNameButton = [&c](const QFont& font) { c.setNameAtFontNameButtonWithNewFont(font); };
    needs.preferencesWindow = [&c] { return c.preferences().window(); };
}

// Setting a slider from the component must not come back to it as a user's move through
// doubleValueChanged, which installCaptionControls connects to the click handlers. The blocker
// silences the slider for this one call and then restores its earlier state. A null slider gives
// an empty function, and calling that throws, so the receiver has to test it first.
std::function<void(double)> quietSetter(PreferenceSlider* slider) {
    if (!slider) return {};
    return [slider](double value) {
        const QSignalBlocker quiet(slider);
        slider->setDoubleValue(value);
    };
}

}  // namespace

// Fills all the needs before constructing, because they are moved into the component and can't be
// added to afterwards. Ownership passes to the caller. The three connections carry changes back:
// added rows into the shared row count, order and delays into the playlist's current entry.
std::unique_ptr<CaptionController> AppController::makeCaptionController() {
    Needs needs;
    fillScreenNeeds(*this, needs);
    fillMovieAndPlaylistNeeds(*this, needs);
    fillWindowNeeds(*this, needs);
    needs.isDiscLookup = [this] { return isCaptionDiscLookup(); };
    needs.rememberCaptionFiles = [this](const QList<QUrl>& urls) { rememberCaptionFiles(urls); };
    auto component = std::make_unique<CaptionController>(encodingMutex, std::move(needs));
    connect(component.get(), &CaptionController::captionRowsAdded, this, [this](int rows) { countSoundCaption += rows; });
    // The entry is looked up when the signal arrives, so the order goes to whichever entry is
    // current then; savedCaptionOrder reads it back from the same field.
    connect(component.get(), &CaptionController::captionOrderChanged, this,
            [this](const QStringList& orders) { currentEntry().reOpenSubtitleIdxs = orders; });
    connect(component.get(), &CaptionController::captionDelaysChanged, this,
            [this](const QVariantMap& delays) { currentEntry().reOpenDelayDic = delaysOfVariantMap(delays); });
    return component;
}

// Needs both the caption component and the preferences window to exist, as captions() and
// preferences() dereference their pointers unchecked. The controls are handed over first and the
// sliders connected last.
void AppController::installCaptionControls() {
    CaptionController::Controls controls;
    controls.rootLayer = rootLayer;
    if (MovieControlView* bar = movieControlBar()) {
        controls.subSecondLabel = bar->subSecondLabel;
        controls.laterCaptionButton = bar->laterCaptionButton;
        controls.earlyCaptionButton = bar->earlyCaptionButton;
    }
    controls.fontNameButton = preferences().fontNameButton();
    controls.isFontBoldCheck = preferences().isFontBoldCheck();
    controls.textEncodingPUBT = preferences().textEncodingPUBT();
    controls.fontSizeTF = preferences().fontSizeTF();
    controls.captionSpacingTF = preferences().captionSpacingTF();
    controls.captionMarginTF = preferences().captionMarginTF();
    controls.setFontSizeSliderQuietly = quietSetter(preferences().fontSizeSlider());
    controls.setCaptionSpacingSliderQuietly = quietSetter(preferences().captionSpacingSlider());
    controls.setCaptionMarginSliderQuietly = quietSetter(preferences().captionMarginSlider());
    // If install returns false the sliders stay unconnected. Connecting the same slider twice
    // would run its handler twice for each move.
    if (!captions().install(std::move(controls))) return;
    CaptionController* component = captionController_.get();
    // Pairs each slider with its handler. A further slider needs a row here and a quiet setter
    // above, or setting it from code would count as a move by the user.
    const struct {
        PreferenceSlider* slider;
        void (CaptionController::*handler)(double);
    } sliders[] = {{preferences().fontSizeSlider(), &CaptionController::clickFontSizeSlider},
                   {preferences().captionSpacingSlider(), &CaptionController::clickCaptionSpacingSlider},
                   {preferences().captionMarginSlider(), &CaptionController::clickCaptionMarginSlider}};
    // The component is the receiver, so Qt drops these connections when it is destroyed.
    for (const auto& [slider, handler] : sliders)
        if (slider) connect(slider, &PreferenceSlider::doubleValueChanged, component, handler);
}

// Blu-ray folders are looked for, unless the playlist knows its longest
// stream and another entry is that one.
bool AppController::isCaptionDiscLookup() const {
    const PlaylistModel* model = playlistModel();
    if (!model || !model->stringMaxPlaySize) return true;
    // playSize is indexed like the playlist's entries. With the longest stream at index 2, playing
    // entry 2 gives true and playing entry 0 gives false. indexOf finds the first match, so among
    // equal sizes the earliest entry is the one that counts.
    const QStringList& sizes = model->plist1.playSize();
    const qint32 indexPlay = currentEntry().indexPlay;
    // An index outside the list, such as -1 or one equal to its size, can't be compared, so the
    // lookup is allowed.
    if (indexPlay < 0 || indexPlay >= sizes.size()) return true;
    const qsizetype largest = sizes.indexOf(*model->stringMaxPlaySize);
    if (largest < 0) return true;
    return largest == indexPlay;
}

// Caption files the user may read join the opened ones; a new one is
// remembered in the recent record.
void AppController::rememberCaptionFiles(const QList<QUrl>& urls) {
    bool added = false;
    for (const QUrl& url : urls) {
        PlaylistModel* model = playlistModel();
        const bool readable = isAllowedFolderURLInSandbox(url) || (model && isCanGetAccessToSubtitleFileURL(model->groups, url));
        // The append stands last in the condition because it changes the list: an unreadable file
        // must be turned away before it. Its result tells whether the URL was new.
        if (!readable || !model || !appendUniqueByPath(model->groups.openedSubtitleFileURLs, url)) continue;
        added = true;
    }
    // One save after the loop covers all the new files, and a call that adds none writes nothing.
    if (added) saveRecentFdFlsData(QStringLiteral("subtitle"));
}
