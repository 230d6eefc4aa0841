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
#include "subtitles/ui/caption_controller.h"

#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "subtitles/caption_encodings.h"
#include "subtitles/caption_load_worker.h"
#include "subtitles/my_subtitle.h"
#include "subtitles/subtitle_arrays.h"
#include "subtitles/ui/caption_control_rules.h"

#include <QAction>
#include <QLabel>

namespace {

const QString kFontNameSetting = QStringLiteral("FontName");

}  // namespace

CaptionController::CaptionController(NamedMutex& encodingMutex, Needs needs, QObject* parent)
    : QObject(parent), encodingMutex_(encodingMutex), needs_(std::move(needs)) {}

// The worker waits for its loads; their sets are freed, never delivered.
CaptionController::~CaptionController() = default;

double CaptionController::valueForCPFSetting(const QString& key) {
    const Defaults& defaults = Defaults::standard();
    const QString fontName = defaults.stringForKey(kFontNameSetting);
    const QVariantMap perFont = defaults.dictionaryForKey(key);
    if (!fontName.isEmpty() && perFont.contains(fontName)) return perFont.value(fontName).toDouble();
    return captions::cpfFallbackValue(key);
}

void CaptionController::saveValue(double value, const QString& cpfSetting) {
    Defaults& defaults = Defaults::standard();
    const QString fontName = defaults.stringForKey(kFontNameSetting);
    if (fontName.isEmpty()) return;
    QVariantMap perFont = defaults.dictionaryForKey(cpfSetting);
    if (cpfSetting == captions::kBoldSetting) {
        perFont.insert(fontName, value != 0.0);
    } else {
        perFont.insert(fontName, float(value));
    }
    defaults.setObject(perFont, cpfSetting);
}

// Step 1: the set with the caption preferences of the current font.
std::shared_ptr<MySubtitle> CaptionController::newSubtitleSet() {
    const Defaults& defaults = Defaults::standard();
    auto set = std::make_shared<MySubtitle>();
    set->setFNamePF(defaults.stringForKey(kFontNameSetting));
    set->setBoldPF(valueForCPFSetting(captions::kBoldSetting) != 0.0);
    set->setSizePF(float(valueForCPFSetting(captions::kSizeSetting)));
    set->setSpacingPF(float(valueForCPFSetting(captions::kSpacingSetting)));
    set->setMarginPF(float(valueForCPFSetting(captions::kMarginSetting)));
    set->setIsDefaultColor(defaults.integerForKey(QStringLiteral("AnotherDefaultColor")) != 1);
    return set;
}

// Step 7: the choice and delays of the entry, the delay label, the controls.
void CaptionController::showLoadedCaptions() {
    if (isCaptionON_) {
        for (const auto& layer : {rootBackTextLayer_, rootForeTextLayer_})
            if (layer) layer->hidden = false;
        if (QAction* item = needs_.menuAction(QStringLiteral("hideCaptionMenuItem")))
            item->setText(localized(QStringLiteral("HIDE_CAPTION")));
    }
    iSubtitle_->setOrders(needs_.savedCaptionOrder());
    iSubtitle_->setDelays(needs_.savedCaptionDelays());
    refreshSubSecondLabelMsgTextLayer(false);
    needs_.setEnableControlAboutCaption(true);
}

void CaptionController::loadCaptionFiles(const QUrl& movieURL) {
    std::lock_guard load(encodingMutex_);
    guardBody(QStringLiteral("loadCaptionFiles"), [&] {
        abandonCaptionFiles();
        std::shared_ptr<MySubtitle> set = newSubtitleSet();
        if (controls_.subSecondLabel) controls_.subSecondLabel->setText(QStringLiteral(" "));
        const int position = int(Defaults::standard().integerForKey(QStringLiteral("TextEncodingPopUpItem2")));
        const std::optional<QUrl> where = needs_.whereFolder();
        const CaptionOpening opening{movieURL, captions::openingEncodingsForMenuPosition(position),
                                     needs_.isDiscLookup(), where.value_or(QUrl())};
        std::function<void(MySubtitle&, const CaptionOpening&)> open =
            openCaptionFilesOfMovie ? openCaptionFilesOfMovie : openCaptionFiles;
        captionLoader_->start(
            std::move(set), [open, opening](MySubtitle& opened) { open(opened, opening); },
            [this](std::shared_ptr<MySubtitle> opened) { finishLoadingCaptionFiles(std::move(opened)); });
    });
    // Step 9 runs whatever the captions will do: a movie without them still plays.
    needs_.restartMovieTimer();
}

void CaptionController::finishLoadingCaptionFiles(std::shared_ptr<MySubtitle> set) {
    std::lock_guard load(encodingMutex_);
    guardBody(QStringLiteral("loadCaptionFiles"), [&] {
        iSubtitle_ = std::move(set);
        // The playlist's row shows the caption files found.
        needs_.postUpdateCurrentRowOnly(QStringLiteral("new"));
        if (iSubtitle_->count() == 0) {
            captionLoader_->release(std::move(iSubtitle_));
            return;
        }
        // Step 6: caption files the user may read join the opened ones.
        needs_.rememberCaptionFiles(iSubtitle_->subtitleFileURLs());
        if (iSubtitle_->subtitleErrors().contains(kErrorLoaded)) showLoadedCaptions();
        emit captionRowsAdded(iSubtitle_->count() + (iSubtitle_->count() >= 2 ? 1 : 0));
        startCaptionTimer();
        displayCaptionLists();
    });
}

void CaptionController::abandonCaptionFiles() {
    if (!captionLoader_) captionLoader_ = std::make_unique<CaptionLoadWorker>();
    captionLoader_->abandon();
    captionLoader_->release(std::move(iSubtitle_));
}

bool CaptionController::isLoadingCaptionFiles() const { return captionLoader_ && captionLoader_->isLoading(); }

void CaptionController::changeAndApplyTextEncoding() {
    if (!needs_.isAnyMovieLoaded() || !needs_.isAutoPlayed()) return;
    guardBody(QStringLiteral("changeAndApplyTextEncoding"), [&] {
        stopCaptionTimer();
        resetSortedIdx();
        // Both timers tick on this thread, so once stopped no tick can still be
        // under way: the reload needs no pause to let one finish.
        needs_.prepareCaptionReload();
        removeAllTextLayer();
        removeCaptionLists();
        needs_.setEnableControlAboutCaption(false);
        loadCaptionFiles(needs_.playingMovieURL());
        needs_.finishCaptionReload();
        displayCaptionLists();
    });
}
