// Loading the captions of every movie: a new subtitle set with the caption
// preferences of the current font, the movie's caption files found, decoded
// and parsed, the entry's saved choice and delays restored, the caption
// controls enabled and both timers started. A change of text encoding or of
// the default colour loads them again for the movie that plays.
//
// The files are opened on the caption worker, so a huge one never holds the
// window: the movie timer starts at once and the movie plays; the caption
// timer, the controls and the inspector's list follow when the set comes
// back. A load that another load or a clean-up overtook never comes back.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ui/movie_control_view.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "playlist/sandbox_access.h"
#include "playlist/ui/playlist_controller.h"
#include "subtitles/caption_encodings.h"
#include "subtitles/caption_load_worker.h"
#include "subtitles/my_subtitle.h"
#include "subtitles/ui/caption_control_rules.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

namespace {

// The sound list goes with the caption list; both are shown again after the load.
void removeSoundList(AppController& c) {
    for (QWidget* list : {static_cast<QWidget*>(c.soundLabelMatrix), c.soundMatrix})
        if (list) list->deleteLater();
    c.soundLabelMatrix = nullptr;
    c.soundMatrix = nullptr;
    c.soundButtons = nullptr;  // a child of soundMatrix
}

void stopAndDrop(QPointer<QTimer>& timer) {
    if (!timer) return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

}  // namespace

double AppController::valueForCPFSetting(const QString& key) {
    const Defaults& defaults = Defaults::standard();
    const QString fontName = defaults.stringForKey(QStringLiteral("FontName"));
    const QVariantMap perFont = defaults.dictionaryForKey(key);
    if (!fontName.isEmpty() && perFont.contains(fontName)) return perFont.value(fontName).toDouble();
    return captions::cpfFallbackValue(key);
}

void AppController::saveValue(double value, const QString& cpfSetting) {
    Defaults& defaults = Defaults::standard();
    const QString fontName = defaults.stringForKey(QStringLiteral("FontName"));
    if (fontName.isEmpty()) return;
    QVariantMap perFont = defaults.dictionaryForKey(cpfSetting);
    if (cpfSetting == captions::kBoldSetting) {
        perFont.insert(fontName, value != 0.0);
    } else {
        perFont.insert(fontName, float(value));
    }
    defaults.setObject(perFont, cpfSetting);
}

namespace {

// Step 1: the set with the caption preferences of the current font.
std::shared_ptr<MySubtitle> newSubtitleSet(AppController& c) {
    const Defaults& defaults = Defaults::standard();
    auto set = std::make_shared<MySubtitle>();
    set->setFNamePF(defaults.stringForKey(QStringLiteral("FontName")));
    set->setBoldPF(c.valueForCPFSetting(captions::kBoldSetting) != 0.0);
    set->setSizePF(float(c.valueForCPFSetting(captions::kSizeSetting)));
    set->setSpacingPF(float(c.valueForCPFSetting(captions::kSpacingSetting)));
    set->setMarginPF(float(c.valueForCPFSetting(captions::kMarginSetting)));
    set->setIsDefaultColor(defaults.integerForKey(QStringLiteral("AnotherDefaultColor")) != 1);
    return set;
}

// Step 3: Blu-ray folders are looked for, unless the playlist knows its
// longest stream and another entry is that one.
bool isDiscLookup(const AppController& c) {
    if (!c.playlistModel() || !c.playlistModel()->stringMaxPlaySize) return true;
    const QStringList& sizes = c.playlistModel()->plist1.playSize();
    const qint32 indexPlay = c.currentEntry().indexPlay;
    if (indexPlay < 0 || indexPlay >= sizes.size()) return true;
    const qsizetype largest = sizes.indexOf(*c.playlistModel()->stringMaxPlaySize);
    if (largest < 0) return true;
    return largest == indexPlay;
}

// Step 6: caption files the user may read join the opened ones; a new one
// is remembered in the recent record.
void rememberReadableCaptionFiles(AppController& c) {
    bool added = false;
    for (const QUrl& url : c.iSubtitle->subtitleFileURLs()) {
        const bool readable = c.isAllowedFolderURLInSandbox(url) ||
                              (c.playlistModel() && isCanGetAccessToSubtitleFileURL(c.playlistModel()->groups, url));
        if (!readable || !c.playlistModel() || !appendUniqueByPath(c.playlistModel()->groups.openedSubtitleFileURLs, url)) continue;
        added = true;
    }
    if (added) c.saveRecentFdFlsData(QStringLiteral("subtitle"));
}

// Step 7: the choice and delays of the entry, the delay label, the controls.
void showLoadedCaptions(AppController& c) {
    if (c.isCaptionON) {
        for (const auto& layer : {c.rootBackTextLayer, c.rootForeTextLayer})
            if (layer) layer->hidden = false;
        if (QAction* item = c.menuAction(QStringLiteral("hideCaptionMenuItem")))
            item->setText(localized(QStringLiteral("HIDE_CAPTION")));
    }
    c.iSubtitle->setOrders(c.currentEntry().reOpenSubtitleIdxs);
    c.iSubtitle->setDelays(variantMapOfDelays(c.currentEntry().reOpenDelayDic));
    c.refreshSubSecondLabelMsgTextLayer(false);
    c.setEnableControlAboutCaption(true);
}

}  // namespace

void AppController::loadCaptionFiles(const QUrl& movieURL) {
    std::lock_guard load(encodingMutex);
    guardBody(QStringLiteral("loadCaptionFiles"), [&] {
        abandonCaptionFiles();
        std::shared_ptr<MySubtitle> set = newSubtitleSet(*this);
        if (MovieControlView* bar = movieControlBar()) bar->subSecondLabel->setText(QStringLiteral(" "));
        const int position = int(Defaults::standard().integerForKey(QStringLiteral("TextEncodingPopUpItem2")));
        const std::optional<QUrl> where = playlist() ? playlist()->whereFolder().whereURL : std::nullopt;
        const CaptionOpening opening{movieURL, captions::openingEncodingsForMenuPosition(position),
                                     isDiscLookup(*this), where.value_or(QUrl())};
        std::function<void(MySubtitle&, const CaptionOpening&)> open =
            openCaptionFilesOfMovie ? openCaptionFilesOfMovie : openCaptionFiles;
        captionLoader->start(
            std::move(set), [open, opening](MySubtitle& opened) { open(opened, opening); },
            [this](std::shared_ptr<MySubtitle> opened) { finishLoadingCaptionFiles(std::move(opened)); });
    });
    // Step 9 runs whatever the captions will do: a movie without them still plays.
    if (movieTimer) {
        movieTimer->stop();
        movieTimer->deleteLater();
    }
    startMovieTimerAndCaptionTimer();
}

void AppController::finishLoadingCaptionFiles(std::shared_ptr<MySubtitle> set) {
    std::lock_guard load(encodingMutex);
    guardBody(QStringLiteral("loadCaptionFiles"), [&] {
        iSubtitle = std::move(set);
        // The playlist's row shows the caption files found.
        postUpdateCurrentRowOnly(QStringLiteral("new"));
        if (iSubtitle->count() == 0) {
            captionLoader->release(std::move(iSubtitle));
            return;
        }
        rememberReadableCaptionFiles(*this);
        if (iSubtitle->subtitleErrors().contains(kErrorLoaded)) showLoadedCaptions(*this);
        countSoundCaption += iSubtitle->count() + (iSubtitle->count() >= 2 ? 1 : 0);
        startCaptionTimer();
        displayCaptionLists();
    });
}

void AppController::abandonCaptionFiles() {
    if (!captionLoader) captionLoader = std::make_shared<CaptionLoadWorker>();
    captionLoader->abandon();
    captionLoader->release(std::move(iSubtitle));
}

bool AppController::isLoadingCaptionFiles() const { return captionLoader && captionLoader->isLoading(); }

void AppController::changeAndApplyTextEncoding() {
    if (!isAnyMovieLoaded() || !isAutoPlayed) return;
    guardBody(QStringLiteral("changeAndApplyTextEncoding"), [&] {
        if (playlistModel()) saveTotalFdFlsData(QStringLiteral("auto"));
        if (isPreventingSleep) releaseDisplaySleepAssertion();
        stopAndDrop(captionTimer);
        if (iSubtitle) iSubtitle->resetSortedIdx();
        // Both timers tick on this thread, so once stopped no tick can still be
        // under way: the reload needs no pause to let one finish.
        stopAndDrop(movieTimer);
        removeAllTextLayer();
        removeSoundList(*this);
        removeCaptionLists();
        setEnableControlAboutCaption(false);
        // The sound rows are counted again by the redisplay below.
        countSoundCaption = std::max<int>(1, int(soundTracks.size()));
        loadCaptionFiles(currentEntry().url());
        if (currentDecodingMode() == kFFDecodingMode) {
            displaySoundTracksForFF();
        } else {
            displaySoundTracksForNT();
        }
        displayCaptionLists();
    });
}
