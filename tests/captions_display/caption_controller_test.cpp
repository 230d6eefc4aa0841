// The caption component on its own: a root layer, a delay label, menu items
// and fakes for the rest of the player, with a clock the test moves. It
// checks what the captions show at a time, what a load tells the others, the
// delays, hiding, the reload refusal and that only the latest load shows.
#include "subtitles/ui/caption_controller.h"

#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "subtitles/caption_load_worker.h"
#include "subtitles/my_subtitle.h"
#include "tests/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

using test_support::kLoadedMachineWaitMs;

// The first cue runs from 0.5 to 2 seconds and the second from 3 to 5, so nothing shows for one
// second between them. The times in the tests below are chosen around these edges.
const QByteArray kTwoCues =
    "1\n00:00:00,500 --> 00:00:02,000\nfirst cue\n\n2\n00:00:03,000 --> 00:00:05,000\nsecond cue\n";

// Joins the first line of each sublayer's text with a bar. A missing block gives a marker text,
// which keeps it apart from a block whose lines are empty. The cast is unchecked, so each sublayer
// must be a TextLayer.
QString blockText(const std::shared_ptr<TextLayer>& container) {
    if (!container) return QStringLiteral("<none>");
    QStringList lines;
    for (const auto& layer : container->sublayers())
        lines.append(std::static_pointer_cast<TextLayer>(layer)->text.text().section(u'\n', 0, 0));
    return lines.join(u'|');
}

// What the fakes of the rest of the player saw.
struct Calls {
    qint32 clockMs = 0;
    bool movieLoaded = true;
    bool playlistEmpty = false;
    int movieTimerRestarts = 0;
    QStringList messages;
    QList<double> messageHides;
    QList<bool> captionGroupStates;
    QStringList rowRedraws;
    QList<QUrl> rememberedFiles;
    // Handed out by savedCaptionDelays. A test fills it before a load to play the part of the
    // playlist entry.
    QVariantMap savedDelays;
    bool preferencesOpen = false;
    QMap<QString, double> sliders;  // the last value each slider was set to quietly
    QStringList buttonFonts;        // families shown on the font button
};

// Builds a CaptionController from callbacks into calls_ and from plain widgets. SetUp resets the
// stored settings and installs the controller, load() runs a whole caption load, and
// bottomTextAt() reads what is shown at a chosen time. The controller's callbacks point into this
// fixture, so it is declared last and goes before the members they use.
class CaptionComponent : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults& defaults = Defaults::standard();
        // Defaults::standard() is shared by the tests in this process, so the settings they change
        // are put back to known values first. The four per-font dictionaries are removed so that
        // the fall-backs apply until a test saves something.
        defaults.setObject(3, QStringLiteral("TextEncodingPopUpItem2"));
        defaults.setObject(0, QStringLiteral("AnotherDefaultColor"));
        defaults.setObject(QStringLiteral("DejaVu Sans"), QStringLiteral("FontName"));
        for (const char* key : {"IsFontBold2", "FontSize2", "CaptionSpacing2", "CaptionMargin2"})
            defaults.removeObjectForKey(QString::fromLatin1(key));
        previousAlerts_ = Alerts::install(alerts_);
        root_->frame = QRectF(0, 0, 640, 360);
        for (const char* name : {"showLaterMenuItem", "showEarlyMenuItem", "positionUpMenuItem", "positionDownMenuItem",
                                 "anotherDefaultColorMenuItem", "hideCaptionMenuItem", "changeTextEncodingMenuItem"}) {
            auto* item = new QAction(QString::fromLatin1(name), &menu_);
            item->setObjectName(QString::fromLatin1(name));
            // The items start disabled, so an enabled one in a test proves that the component, or
            // the fake of the caption group, switched it on.
            item->setEnabled(false);
        }
        captions_ = std::make_unique<CaptionController>(encodingMutex_, needs());
        CaptionController::Controls controls;
        controls.rootLayer = root_;
        controls.subSecondLabel = &delayLabel_;
        controls.isFontBoldCheck = &boldCheck_;
        controls.fontSizeTF = &fontSizeTF_;
        controls.captionSpacingTF = &spacingTF_;
        controls.captionMarginTF = &marginTF_;
        controls.setFontSizeSliderQuietly = [this](double value) { calls_.sliders[QStringLiteral("size")] = value; };
        controls.setCaptionSpacingSliderQuietly = [this](double value) {
            calls_.sliders[QStringLiteral("spacing")] = value;
        };
        controls.setCaptionMarginSliderQuietly = [this](double value) {
            calls_.sliders[QStringLiteral("margin")] = value;
        };
        ASSERT_TRUE(captions_->install(controls));
    }
    void TearDown() override {
        // The controller goes while the scripted alerts are still installed, before the presenter
        // that was there earlier is put back.
        captions_.reset();
        Alerts::install(previousAlerts_);
    }

    // The callbacks stand in for the rest of the player: they answer from calls_ or with a
    // constant, record what they were told, or do nothing. Many capture this, so they may be
    // called only while the fixture is alive.
    CaptionController::Needs needs() {
        CaptionController::Needs n;
        n.playbackMilliseconds = [this] { return calls_.clockMs; };
        n.captionViewSize = [this] { return root_->frame.size(); };
        n.setNeedsDisplay = [] {};
        n.menuAction = [this](const QString& name) { return menu_.findChild<QAction*>(name); };
        n.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
            QAction* item = menu_.findChild<QAction*>(name);
            // A command name without an item in SetUp fails here. ASSERT leaves only this lambda,
            // so the connect below is not reached with a null item.
            ASSERT_NE(item, nullptr) << name.toStdString();
            QObject::connect(item, &QAction::triggered, &menu_, [item, handler] { handler(item); });
        };
        n.setStringAtMsgTextLayer = [this](const QString& text) { calls_.messages.append(text); };
        n.hideMessageAfter = [this](double seconds) { calls_.messageHides.append(seconds); };
        // The duration is dropped, so messageHides counts only the calls of hideMessageAfter.
        n.showMessageThenHide = [this](const QString& text, double) { calls_.messages.append(text); };
        n.setEnableControlAboutCaption = [this](bool on) {
            calls_.captionGroupStates.append(on);
            // The encoding item is left alone, so its state in a test comes from the component
            // itself: it can be enabled while the caption group is off.
            for (QAction* action : menu_.findChildren<QAction*>())
                if (action->objectName() != QLatin1String("changeTextEncodingMenuItem")) action->setEnabled(on);
        };
        n.postUpdateCurrentRowOnly = [this](const QString& tag) { calls_.rowRedraws.append(tag); };
        n.isAnyMovieLoaded = [this] { return calls_.movieLoaded; };
        n.isAutoPlayed = [] { return true; };
        n.isPlaylistEmpty = [this] { return calls_.playlistEmpty; };
        n.isDiscLookup = [] { return true; };
        n.whereFolder = [] { return std::nullopt; };
        n.rememberCaptionFiles = [this](const QList<QUrl>& urls) { calls_.rememberedFiles += urls; };
        n.savedCaptionOrder = [] { return QStringList(); };
        n.savedCaptionDelays = [this] { return calls_.savedDelays; };
        n.restartMovieTimer = [this] { ++calls_.movieTimerRestarts; };
        n.prepareCaptionReload = [] {};
        n.playingMovieURL = [this] { return movie_; };
        n.finishCaptionReload = [] {};
        n.inspectorContent = [] { return nullptr; };
        n.isPreferencesOpened = [this] { return calls_.preferencesOpen; };
        n.showFontOnFontNameButton = [this](const QFont& font) { calls_.buttonFonts.append(font.family()); };
        return n;
    }

    QAction* item(const char* name) { return menu_.findChild<QAction*>(QString::fromLatin1(name)); }

    // Writes the captions beside a movie of that name and loads them.
    void load(const QString& name, const QByteArray& srt) {
        // Only the captions file is written. The movie is just a name, from which Film.mp4 leads
        // to Film.srt.
        movie_ = QUrl::fromLocalFile(dir_.filePath(name + QStringLiteral(".mp4")));
        ASSERT_TRUE(test_support::writeFile(dir_.filePath(name + QStringLiteral(".srt")), srt));
        captions_->loadCaptionFiles(movie_);
        // The load finishes in its own time, so the caller may look at the captions only after the
        // loading flag has dropped.
        ASSERT_TRUE(test_support::waitUntil([&] { return !captions_->isLoadingCaptionFiles(); }, kLoadedMachineWaitMs));
    }

    // Resets the lookup before the redraw, because tests jump both ways on the clock, such as from
    // 4999 back to 100.
    QString bottomTextAt(qint32 ms) {
        calls_.clockMs = ms;
        captions_->resetSortedIdx();
        captions_->updateShowOfCaption();
        return blockText(captions_->rootForeTextLayer());
    }

    Calls calls_;
    NamedMutex encodingMutex_{"encoding", lock_rank::encoding};
    std::shared_ptr<Layer> root_ = Layer::make();
    QObject menu_;
    QLabel delayLabel_;
    QCheckBox boldCheck_;
    QLabel fontSizeTF_, spacingTF_, marginTF_;
    QTemporaryDir dir_;
    QUrl movie_;
    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previousAlerts_;
    std::unique_ptr<CaptionController> captions_;
};

TEST_F(CaptionComponent, ALoadTellsTheOthersAndShowsTheCueOfTheClock) {
    int rowsAdded = 0;
    QObject::connect(captions_.get(), &CaptionController::captionRowsAdded, [&](int rows) { rowsAdded += rows; });
    load(QStringLiteral("Film"), kTwoCues);
    ASSERT_NE(captions_->iSubtitle(), nullptr);
    EXPECT_EQ(calls_.movieTimerRestarts, 1);
    EXPECT_EQ(rowsAdded, 1);  // one entry, no row for showing two
    EXPECT_EQ(calls_.captionGroupStates, QList<bool>{true});
    EXPECT_EQ(calls_.rowRedraws, QStringList{QStringLiteral("new")});
    ASSERT_EQ(calls_.rememberedFiles.size(), 1);
    EXPECT_EQ(calls_.rememberedFiles.first().fileName(), QStringLiteral("Film.srt"));
    ASSERT_NE(captions_->captionTimer(), nullptr);
    EXPECT_TRUE(captions_->captionTimer()->isActive());
    EXPECT_EQ(delayLabel_.text(), QStringLiteral("0.0"));

    const struct {
        qint32 ms;
        const char* shown;
    } times[] = {{600, "first cue"}, {2500, ""}, {3000, "second cue"}, {4999, "second cue"}, {100, ""}};
    // Spaces are removed on both sides, so a block holding nothing but spaces counts as showing
    // nothing at 2500 and 100.
    for (const auto& [ms, shown] : times)
        EXPECT_EQ(bottomTextAt(ms).remove(u' '), QString::fromLatin1(shown).remove(u' ')) << ms;
    bottomTextAt(600);
    ASSERT_TRUE(captions_->rootForeTextLayer());
    EXPECT_EQ(captions_->rootForeTextLayer()->superlayer(), root_.get());
    EXPECT_EQ(captions_->rootForeTextLayer()->indexInSuperlayer(),
              captions_->rootBackTextLayer()->indexInSuperlayer() + 1);
}

// The movie timer is restarted even when no captions are found. The caption group is never told
// anything, so the items it covers stay disabled, while the component itself enables the encoding
// item.
TEST_F(CaptionComponent, AMovieWithoutCaptionFilesRestartsOnlyTheMovieTimer) {
    movie_ = QUrl::fromLocalFile(dir_.filePath(QStringLiteral("Plain.mp4")));
    captions_->loadCaptionFiles(movie_);
    ASSERT_TRUE(test_support::waitUntil([&] { return !captions_->isLoadingCaptionFiles(); }, kLoadedMachineWaitMs));
    EXPECT_EQ(captions_->iSubtitle(), nullptr);
    EXPECT_EQ(captions_->captionTimer(), nullptr);
    EXPECT_EQ(calls_.movieTimerRestarts, 1);
    EXPECT_TRUE(calls_.captionGroupStates.isEmpty());
    EXPECT_TRUE(item("changeTextEncodingMenuItem")->isEnabled());
    EXPECT_FALSE(item("showLaterMenuItem")->isEnabled());
}

// Each click on later subtracts 500 ms, so two give -1000 and move the cues to 1500-3000 and
// 4000-6000. That is why 1400 and 3999 are blank while 1600 and 4000 show text. One step earlier
// brings the delay to -500, shown as 0.5.
TEST_F(CaptionComponent, DelaysMoveTheCuesAndAreHandedBackForTheEntry) {
    load(QStringLiteral("Film"), kTwoCues);
    QVariantMap kept;
    QObject::connect(captions_.get(), &CaptionController::captionDelaysChanged,
                     [&](const QVariantMap& delays) { kept = delays; });
    item("showLaterMenuItem")->trigger();
    item("showLaterMenuItem")->trigger();
    EXPECT_EQ(delayLabel_.text(), QStringLiteral("1.0"));
    EXPECT_EQ(calls_.messages.last(), QStringLiteral("1.0"));
    EXPECT_EQ(calls_.messageHides, (QList<double>{1.5, 1.5}));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().toInt(), -1000);
    EXPECT_EQ(bottomTextAt(1400).remove(u' '), QString());
    EXPECT_EQ(bottomTextAt(1600).trimmed(), QStringLiteral("first cue"));
    EXPECT_EQ(bottomTextAt(3999).remove(u' '), QString());
    EXPECT_EQ(bottomTextAt(4000).trimmed(), QStringLiteral("second cue"));
    captions_->clickEarlyCaptionButton();  // the bar's button: no message
    EXPECT_EQ(delayLabel_.text(), QStringLiteral("0.5"));
    EXPECT_EQ(calls_.messageHides.size(), 2);
    EXPECT_EQ(kept.first().toInt(), -500);
}

// The first load only serves to learn the entry's key. The delay is then put in savedDelays under
// that key, and the second load of the same file has to apply it: -1000 moves the second cue from
// 3000 to 4000.
TEST_F(CaptionComponent, TheEntrysSavedDelaysComeBackWithItsCaptions) {
    load(QStringLiteral("Film"), kTwoCues);
    const QString key = captions_->iSubtitle()->fullKey(captions_->iSubtitle()->fstOrderIdx());
    calls_.savedDelays = {{key, -1000}};
    load(QStringLiteral("Film"), kTwoCues);
    EXPECT_EQ(delayLabel_.text(), QStringLiteral("1.0"));
    EXPECT_EQ(bottomTextAt(3999).remove(u' '), QString());
    EXPECT_EQ(bottomTextAt(4000).trimmed(), QStringLiteral("second cue"));
}

// Hiding must act on the layers already drawn and on those drawn later. The move to 3000 brings
// the second cue while captions are off, and its block has to come up hidden. The item's title
// offers the opposite of the present state.
TEST_F(CaptionComponent, HidingSwitchesEveryCaptionLayerAndNewOnesComeHidden) {
    load(QStringLiteral("Film"), kTwoCues);
    bottomTextAt(600);
    item("hideCaptionMenuItem")->trigger();
    EXPECT_FALSE(captions_->isCaptionON());
    EXPECT_TRUE(captions_->rootForeTextLayer()->hidden);
    EXPECT_TRUE(captions_->rootBackTextLayer()->hidden);
    EXPECT_EQ(item("hideCaptionMenuItem")->text(), localized(QStringLiteral("SHOW_CAPTION")));
    EXPECT_EQ(calls_.messages.last(), localized(QStringLiteral("HIDE")));
    bottomTextAt(3000);
    EXPECT_TRUE(captions_->rootForeTextLayer()->hidden);
    item("hideCaptionMenuItem")->trigger();
    EXPECT_TRUE(captions_->isCaptionON());
    EXPECT_FALSE(captions_->rootForeTextLayer()->hidden);
    EXPECT_EQ(item("hideCaptionMenuItem")->text(), localized(QStringLiteral("HIDE_CAPTION")));
}

// With the playlist empty, a loaded movie has no entry to be loaded again from, so the command
// only raises an alert. The stored encoding and the restart count must stay as they were.
TEST_F(CaptionComponent, NoReloadWhileAMoviePlaysThatIsNotInThePlaylist) {
    load(QStringLiteral("Loose"), kTwoCues);
    calls_.playlistEmpty = true;
    item("changeTextEncodingMenuItem")->trigger();
    ASSERT_EQ(alerts_->shown.size(), 1u);
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("NOTCHANGEENC")));
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("TextEncodingPopUpItem2")), 3);
    EXPECT_EQ(calls_.movieTimerRestarts, 1);  // no second load

    calls_.playlistEmpty = false;  // in the playlist: the next encoding, loaded again
    item("changeTextEncodingMenuItem")->trigger();
    EXPECT_EQ(alerts_->shown.size(), 1u);
    EXPECT_NE(Defaults::standard().integerForKey(QStringLiteral("TextEncodingPopUpItem2")), 3);
    // The second restart is counted without waiting for the load to finish, so the movie timer
    // restarts when the load begins and not when the captions are ready.
    EXPECT_EQ(calls_.movieTimerRestarts, 2);
    EXPECT_EQ(calls_.captionGroupStates.mid(1, 1), QList<bool>{false});  // switched off for the reload
}

TEST_F(CaptionComponent, OnlyTheLatestLoadShows) {
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    std::atomic<bool> heldOpened{false};
    // Stands in for the opening step: the movie named Left waits at the gate until the test lets
    // it go, while Next passes straight through. The real opening still runs afterwards, so there
    // is a late result that must not be shown.
    captions_->openCaptionFilesOfMovie = [&](MySubtitle& set, const CaptionOpening& opening) {
        const bool held = opening.movieURL.fileName() == QStringLiteral("Left.mp4");
        if (held) gate.wait();
        openCaptionFiles(set, opening);
        // Set after the opening has returned, so the test knows the old load got past the gate
        // before it looks for a late hand-over.
        if (held) heldOpened = true;
    };
    ASSERT_TRUE(test_support::writeFile(dir_.filePath(QStringLiteral("Left.srt")), kTwoCues));
    captions_->loadCaptionFiles(QUrl::fromLocalFile(dir_.filePath(QStringLiteral("Left.mp4"))));
    EXPECT_TRUE(captions_->isLoadingCaptionFiles());
    load(QStringLiteral("Next"), "1\n00:00:00,000 --> 00:00:09,000\nthe next movie\n");
    ASSERT_NE(captions_->iSubtitle(), nullptr);
    const QList<QUrl> nextFiles = captions_->iSubtitle()->subtitleFileURLs();
    go.set_value();
    ASSERT_TRUE(test_support::waitUntil([&] { return heldOpened.load(); }, kLoadedMachineWaitMs));
    EXPECT_TRUE(test_support::holdsFor([&] { return captions_->iSubtitle()->subtitleFileURLs() == nextFiles; }, 500));
    EXPECT_EQ(bottomTextAt(100), QStringLiteral("the next movie"));
    EXPECT_EQ(calls_.rowRedraws.size(), 1);  // the abandoned load never came back
}

// What the next run reads: a store of its own on the same file.
double stored(const QString& key, const QString& font = QStringLiteral("DejaVu Sans")) {
    // Reading through a second Defaults object shows that the value has reached the file and not
    // just the memory of the shared one. A font with no entry reads as 0.0.
    Defaults fresh(Defaults::standard().databasePath());
    return fresh.dictionaryForKey(key).value(font).toDouble();
}

TEST_F(CaptionComponent, PositionUpStopsAtNineTenthsAndDownAtTheBottom) {
    load(QStringLiteral("Film"), kTwoCues);
    captions_->saveValue(0.89, QStringLiteral("CaptionMargin2"));
    for (int step = 0; step < 2; ++step) {
        item("positionUpMenuItem")->trigger();
        EXPECT_NEAR(captions_->valueForCPFSetting(QStringLiteral("CaptionMargin2")), 0.9, 1e-6) << step;
    }
    EXPECT_NEAR(captions_->iSubtitle()->marginPF(), 0.9f, 1e-6);
    EXPECT_EQ(marginTF_.text(), QStringLiteral("90"));
    // The margin is kept as a fraction but shown in percent, so 0.9 appears as 90 on the slider,
    // the label and the message.
    EXPECT_NEAR(calls_.sliders.value(QStringLiteral("margin")), 90.0, 1e-4);
    EXPECT_EQ(calls_.messages.last(), QStringLiteral("90"));
    EXPECT_NEAR(stored(QStringLiteral("CaptionMargin2")), 0.9, 1e-6);
    bottomTextAt(600);
    // Frames are set by the layout pass, so it has to run before one is read: 0.9 of the 360 high
    // layer puts the block at 324.
    root_->layoutSublayers();
    EXPECT_NEAR(captions_->rootForeTextLayer()->frame.top(), 0.9 * root_->frame.height(), 0.01);

    captions_->saveValue(0.005, QStringLiteral("CaptionMargin2"));
    item("positionDownMenuItem")->trigger();
    EXPECT_EQ(captions_->valueForCPFSetting(QStringLiteral("CaptionMargin2")), 0.0);
    EXPECT_EQ(marginTF_.text(), QStringLiteral("0"));
}

// The slider gives the size in percent, so 5.0 is kept as 0.05, whereas spacing is kept as given.
// Values are stored under the font's name: changing to the serif font brings the fall-back size
// 0.03 and no bold, and changing back brings 0.05 and bold again.
TEST_F(CaptionComponent, PreferenceChangesReachTheSetAndAreKeptPerFont) {
    load(QStringLiteral("Film"), kTwoCues);
    captions_->clickFontSizeSlider(5.0);
    EXPECT_EQ(fontSizeTF_.text(), QStringLiteral("5.0"));
    EXPECT_NEAR(captions_->iSubtitle()->sizePF(), 0.05f, 1e-6);
    EXPECT_NEAR(stored(QStringLiteral("FontSize2")), 0.05, 1e-6);
    captions_->clickIsFontBoldCheck(1);
    EXPECT_TRUE(captions_->iSubtitle()->boldPF());
    EXPECT_TRUE(stored(QStringLiteral("IsFontBold2")));
    captions_->clickCaptionSpacingSlider(3.0);
    EXPECT_EQ(spacingTF_.text(), QStringLiteral("3.0"));
    EXPECT_NEAR(captions_->iSubtitle()->spacingPF(), 3.0f, 1e-6);

    captions_->changeFont(QFont(QStringLiteral("DejaVu Serif")));  // another family: its own values
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("FontName")), QStringLiteral("DejaVu Serif"));
    EXPECT_NEAR(captions_->iSubtitle()->sizePF(), 0.03f, 1e-6);
    EXPECT_FALSE(captions_->iSubtitle()->boldPF());
    EXPECT_EQ(calls_.messages.last(), QStringLiteral(" "));  // the message cleared
    EXPECT_TRUE(calls_.buttonFonts.isEmpty());  // the preferences are closed: nothing to refresh
    captions_->changeFont(QFont(QStringLiteral("DejaVu Sans")));  // back: its values were kept
    EXPECT_NEAR(captions_->iSubtitle()->sizePF(), 0.05f, 1e-6);
    EXPECT_TRUE(captions_->iSubtitle()->boldPF());
}

// With the window closed a refresh must leave its controls alone. Once it is open the same call
// fills them from the stored fractions: 0.045 shows as 4.5 and 0.15 as 15. Spacing is not saved
// here, yet its slider is set as well.
TEST_F(CaptionComponent, OpenPreferencesShowTheValuesOfTheFontInForce) {
    captions_->saveValue(0.045, QStringLiteral("FontSize2"));
    captions_->saveValue(1.0, QStringLiteral("IsFontBold2"));
    captions_->saveValue(0.15, QStringLiteral("CaptionMargin2"));
    captions_->refreshCaptionValuesInPrefernces();
    EXPECT_TRUE(calls_.sliders.isEmpty());  // closed: left alone
    calls_.preferencesOpen = true;
    captions_->refreshCaptionValuesInPrefernces();
    EXPECT_EQ(calls_.buttonFonts, QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_TRUE(boldCheck_.isChecked());
    EXPECT_EQ(fontSizeTF_.text(), QStringLiteral("4.5"));
    EXPECT_EQ(marginTF_.text(), QStringLiteral("15"));
    EXPECT_NEAR(calls_.sliders.value(QStringLiteral("size")), 4.5, 1e-4);
    EXPECT_NEAR(calls_.sliders.value(QStringLiteral("margin")), 15.0, 1e-4);
    EXPECT_TRUE(calls_.sliders.contains(QStringLiteral("spacing")));
}

}  // namespace
