// The caption controls on a playing movie (offscreen): the timers a load
// starts, delays from the menu, the position items, the inspector's list,
// hiding, and every preference change reaching the captions at the next tick
// and the store for the next run, per font.
#include "caption_fixture.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/preferences.h"
#include "controller/ui/preferences_slider.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "subtitles/caption_layout.h"
#include "subtitles/caption_load_worker.h"
#include "subtitles/my_subtitle.h"
#include "tests/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QPushButton>
#include <QLabel>
#include <QTimer>

#include <atomic>
#include <future>

namespace {

using namespace caption_fixture;

// The preferences window as the menu item opens it, with the caption values shown.
void openPreferences(AppController& c) {
    // The menu item is clicked only while the window is hidden. A window already open just has its
    // caption values refreshed.
    if (!c.preferences().window()->isVisible()) c.preferences().clickPreferenceMenu();
    c.refreshCaptionValuesInPrefernces();
}

// Runs the controls on the whole player that CaptionPlayer provides in c_. Tests either tick() and
// read the layers on screen, or ask bottomTextAt() for a time without moving the movie: the first
// shows that a change reaches the screen, the second gives exact edges.
class CaptionControls : public CaptionPlayer {
protected:
    QAction* item(const char* name) { return c_->menuAction(QString::fromLatin1(name)); }
    double stored(const QString& key, const QString& font = QStringLiteral("DejaVu Sans")) {
        // A store of its own on the same file: what the next run will read.
        Defaults fresh(Defaults::standard().databasePath());
        return fresh.dictionaryForKey(key).value(font).toDouble();
    }
    // The bottom block's text at a playback time, looked up afresh.
    QString bottomTextAt(qint32 ms) {
        c_->captions().iSubtitle()->resetSortedIdx();
        // Asks for the blocks of the given time directly, so the running movie's clock plays no
        // part.
        const auto blocks = c_->captions().textLayerDic(ms, c_->rootLayer, c_->captions().captionViewSize());
        return blockText(blocks.value(captions::kFstBottomBlock).value(1));
    }
    // Found by its text at each call, because a tick can replace the layers and an older pointer
    // would show the old look.
    std::shared_ptr<TextLayer> koreanLine() { return lineLayer(c_->captions().rootForeTextLayer(), kKoreanFirstLine); }
};

// No captions means no caption timer, yet the movie timer runs. The encoding item stays usable
// while the delay item does not.
TEST_F(CaptionControls, AMovieWithoutCaptionFilesStartsOnlyTheMovieTimer) {
    openMovie(QStringLiteral("Plain"), {});
    EXPECT_EQ(c_->captions().iSubtitle(), nullptr);
    ASSERT_FALSE(c_->movieTimer.isNull());
    EXPECT_TRUE(c_->movieTimer->isActive());
    EXPECT_EQ(c_->captions().captionTimer(), nullptr);
    EXPECT_FALSE(item("showLaterMenuItem")->isEnabled());
    EXPECT_TRUE(item("changeTextEncodingMenuItem")->isEnabled());
}

// Holds the opening of one movie's caption files on the worker until let go,
// as a huge file would; the others open at once.
class HeldCaptionOpening {
public:
    // Swaps in an opening step that waits at the gate when the movie's file name matches. It must
    // be in place before the movie is opened, because the wait has to happen inside that load.
    HeldCaptionOpening(AppController& c, const QString& movieName) {
        c.captions().openCaptionFilesOfMovie = [this, movieName](MySubtitle& set, const CaptionOpening& opening) {
            if (opening.movieURL.fileName() == movieName) gate_.wait();
            openCaptionFiles(set, opening);
            // Set after the opening has returned, so opened() means the worker is through with the
            // held files.
            if (opening.movieURL.fileName() == movieName) opened_ = true;
        };
    }
    ~HeldCaptionOpening() { letGo(); }  // the worker never waits past the test
    void letGo() {
        // A promise can be fulfilled only once, and a second set_value() would throw. The exchange
        // lets a test call letGo() and the destructor call it again.
        if (!released_.exchange(true)) go_.set_value();
    }
    bool opened() const { return opened_; }

private:
    std::promise<void> go_;
    // Initialised from go_, so it has to be declared after it. The future is shared, so more than
    // one load can wait on it.
    std::shared_future<void> gate_ = go_.get_future().share();
    std::atomic<bool> released_{false};
    std::atomic<bool> opened_{false};
};

// The captions are held back while the movie starts, and the clock must pass 0.3 s with the load
// still pending. Until the release there is no caption set, no caption timer and no delay command;
// afterwards all three are there, and the next tick draws the Korean line.
TEST_F(CaptionControls, TheMoviePlaysWhileItsCaptionsOpenAndTheyAppearWhenReady) {
    HeldCaptionOpening held(*c_, QStringLiteral("Slow.mp4"));
    const QString movie = dir_.filePath(QStringLiteral("Slow.mp4"));
    QFile::copy(test_support::mediaPath(QStringLiteral("captions_gray.mp4")), movie);
    test_support::writeFile(dir_.filePath(QStringLiteral("Slow.smi")), twoClassSami());
    c_->finallyOpenFilesFolders({QUrl::fromLocalFile(movie)});
    ASSERT_TRUE(waitUntilPlaying());
    // Generous: the clock need only move, on a machine as busy as it may be.
    EXPECT_TRUE(test_support::waitUntil([&] { return c_->finalCurrentTimeSecForFF() > 0.3; }, 15000));
    EXPECT_TRUE(c_->isLoadingCaptionFiles());
    EXPECT_EQ(c_->captions().iSubtitle(), nullptr);
    EXPECT_EQ(c_->captions().captionTimer(), nullptr);
    EXPECT_TRUE(c_->movieTimer && c_->movieTimer->isActive());
    EXPECT_FALSE(item("showLaterMenuItem")->isEnabled());

    held.letGo();
    ASSERT_TRUE(waitForCaptionLoad(*c_));
    ASSERT_NE(c_->captions().iSubtitle(), nullptr);
    EXPECT_EQ(c_->captions().iSubtitle()->count(), 2);
    ASSERT_NE(c_->captions().captionTimer(), nullptr);
    EXPECT_TRUE(c_->captions().captionTimer()->isActive());
    EXPECT_TRUE(item("showLaterMenuItem")->isEnabled());
    EXPECT_EQ(c_->countSoundCaption, 1 + 2 + 1);
    EXPECT_NE(c_->captions().captionMatrix(), nullptr);  // the inspector lists the entries once they are there
    tick();
    EXPECT_TRUE(lineLayer(c_->captions().rootForeTextLayer(), kKoreanFirstLine));
}

// A second movie is opened while the first one's captions are still held, then the old opening is
// let go. Its result must be dropped, so the files of the set and the text on screen stay those of
// Next.
TEST_F(CaptionControls, CaptionsOfAMovieLeftBeforeTheyOpenedNeverShow) {
    HeldCaptionOpening held(*c_, QStringLiteral("Left.mp4"));
    const QString left = dir_.filePath(QStringLiteral("Left.mp4"));
    QFile::copy(test_support::mediaPath(QStringLiteral("captions_gray.mp4")), left);
    test_support::writeFile(dir_.filePath(QStringLiteral("Left.smi")), twoClassSami());
    c_->finallyOpenFilesFolders({QUrl::fromLocalFile(left)});
    ASSERT_TRUE(c_->isLoadingCaptionFiles());

    const QUrl next = openMovie(QStringLiteral("Next"), "1\n00:00:00,000 --> 00:00:09,000\nthe next movie\n",
                                QStringLiteral("srt"));
    ASSERT_NE(c_->captions().iSubtitle(), nullptr);
    const QList<QUrl> nextFiles = c_->captions().iSubtitle()->subtitleFileURLs();
    ASSERT_EQ(nextFiles.size(), 1);
    EXPECT_EQ(nextFiles.first().fileName(), QStringLiteral("Next.srt"));

    held.letGo();
    ASSERT_TRUE(test_support::waitUntil([&] { return held.opened(); }, 20000));
    // The old load ends on the worker; give a hand-over it might have queued
    // every chance to arrive: none may replace the next movie's captions.
    EXPECT_TRUE(test_support::holdsFor([&] { return c_->captions().iSubtitle()->subtitleFileURLs() == nextFiles; }, 500));
    EXPECT_FALSE(c_->isLoadingCaptionFiles());
    ASSERT_TRUE(waitUntilPlaying());
    tick();
    EXPECT_EQ(blockText(c_->captions().rootForeTextLayer()), QStringLiteral("the next movie"));
    EXPECT_EQ(c_->currentEntry().url(), next);
}

// The sample captions hold two entries, of which only one is shown at first, in the bottom block,
// so there is no top block yet.
TEST_F(CaptionControls, AMovieWithCaptionsStartsBothTimersAndShowsTheKoreanCaption) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    ASSERT_NE(c_->captions().iSubtitle(), nullptr);
    EXPECT_EQ(c_->captions().iSubtitle()->count(), 2);
    ASSERT_NE(c_->captions().captionTimer(), nullptr);
    EXPECT_TRUE(c_->captions().captionTimer()->isActive());
    EXPECT_EQ(c_->captions().captionTimer()->interval(), 50);
    EXPECT_TRUE(c_->movieTimer->isActive());
    EXPECT_TRUE(item("showLaterMenuItem")->isEnabled());
    EXPECT_EQ(c_->countSoundCaption, 1 + 2 + 1);  // one sound row, two entries, the unify row
    EXPECT_EQ(c_->movieControlBar()->subSecondLabel->text(), QStringLiteral("0.0"));
    tick();
    ASSERT_TRUE(c_->captions().rootForeTextLayer());
    ASSERT_EQ(c_->captions().rootForeTextLayer()->superlayer(), c_->rootLayer.get());
    EXPECT_LE(c_->captions().rootForeTextLayer()->indexInSuperlayer(), 2);
    EXPECT_EQ(c_->captions().rootForeTextLayer()->indexInSuperlayer(), c_->captions().rootBackTextLayer()->indexInSuperlayer() + 1);
    EXPECT_EQ(blockText(c_->captions().rootForeTextLayer()), kKoreanFirstLine + QStringLiteral("|") + kRuby);
    EXPECT_EQ(c_->captions().rootTopForeTextLayer(), nullptr);
}

// Two steps of 500 ms move the second cue from 3000 to 4000, so 3999 still shows the first. The
// playlist entry keeps the delay as -1000, negative meaning later, under the key of the caption
// entry it belongs to.
TEST_F(CaptionControls, ShowLaterTwiceShowsOneSecondAndTheCaptionsASecondLater) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    ASSERT_NE(c_->captions().iSubtitle(), nullptr);
    EXPECT_EQ(bottomTextAt(3000), QString::fromUtf8("둘째"));
    item("showLaterMenuItem")->trigger();
    item("showLaterMenuItem")->trigger();
    EXPECT_EQ(c_->movieControlBar()->subSecondLabel->text(), QStringLiteral("1.0"));
    EXPECT_EQ(c_->keyCountClick(), 2);  // the message is shown and hidden after 1.5 s
    // The first cue has a second line, which follows a bar in the text, so only the part before it
    // is compared.
    EXPECT_EQ(bottomTextAt(3999).section(u'|', 0, 0), kKoreanFirstLine);
    EXPECT_EQ(bottomTextAt(4000), QString::fromUtf8("둘째"));
    // The delay is kept for the entry.
    EXPECT_EQ(c_->currentEntry().reOpenDelayDic.value(c_->captions().iSubtitle()->fullKey(c_->captions().iSubtitle()->fstOrderIdx())), -1000);
    // The bar's button steps back without a message.
    c_->movieControlBar()->earlyCaptionButton->click();
    EXPECT_EQ(c_->movieControlBar()->subSecondLabel->text(), QStringLiteral("0.5"));
    EXPECT_EQ(c_->keyCountClick(), 2);
}

// 0.89 steps to 0.9 and then stays there, and 0.005 steps down to exactly 0.0. The start values
// are saved directly so that one click reaches each limit.
TEST_F(CaptionControls, PositionUpFromNearTheTopStopsAtNineTenths) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    c_->captions().saveValue(0.89, QStringLiteral("CaptionMargin2"));
    item("positionUpMenuItem")->trigger();
    EXPECT_NEAR(c_->captions().valueForCPFSetting(QStringLiteral("CaptionMargin2")), 0.9, 1e-6);
    item("positionUpMenuItem")->trigger();
    EXPECT_NEAR(c_->captions().valueForCPFSetting(QStringLiteral("CaptionMargin2")), 0.9, 1e-6);
    EXPECT_NEAR(c_->captions().iSubtitle()->marginPF(), 0.9f, 1e-6);
    EXPECT_EQ(c_->preferences().captionMarginTF()->text(), QStringLiteral("90"));
    tick();
    c_->rootLayer->layoutSublayers();
    const double height = c_->captions().captionViewSize().height();
    EXPECT_NEAR(c_->captions().rootForeTextLayer()->frame.top(), 0.9 * height, 0.01);
    c_->captions().saveValue(0.005, QStringLiteral("CaptionMargin2"));
    item("positionDownMenuItem")->trigger();
    EXPECT_EQ(c_->captions().valueForCPFSetting(QStringLiteral("CaptionMargin2")), 0.0);
}

// Each entry has a check box named after its index, and one more row shows both entries together.
// Choosing the second entry puts it at the top; the extra row then gathers both in the bottom
// block, and the kept choice ends with the word integrated.
TEST_F(CaptionControls, TheInspectorListsTheEntriesAndChoosesThem) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    c_->captions().displayCaptionLists();
    ASSERT_NE(c_->captions().captionMatrix(), nullptr);
    const QList<QCheckBox*> rows = c_->captions().captionMatrix()->findChildren<QCheckBox*>();
    ASSERT_EQ(rows.size(), 3);  // Korean, English, unify
    const int english = int(c_->captions().iSubtitle()->subtitleLangs().indexOf(QStringLiteral("ENCC")));
    const int korean = int(c_->captions().iSubtitle()->subtitleLangs().indexOf(QStringLiteral("KRCC")));
    // The index is looked up by language class, because the order of the entries is not taken for
    // granted. With entries 0 and 1, the row for both is number 2.
    QCheckBox* englishRow = c_->captions().captionMatrix()->findChild<QCheckBox*>(QStringLiteral("captionRow%1").arg(english));
    QCheckBox* unifyRow = c_->captions().captionMatrix()->findChild<QCheckBox*>(QStringLiteral("captionRow2"));
    EXPECT_TRUE(c_->captions().captionMatrix()->findChild<QCheckBox*>(QStringLiteral("captionRow%1").arg(korean))->isChecked());
    EXPECT_FALSE(englishRow->isChecked());

    englishRow->click();  // second entry: at the top
    tick();
    EXPECT_EQ(blockText(c_->captions().rootTopForeTextLayer()), kEnglishFirstLine);
    EXPECT_EQ(c_->captions().rootTopForeTextLayer()->superlayer(), c_->rootLayer.get());
    EXPECT_EQ(c_->currentEntry().reOpenSubtitleIdxs.size(), 2);

    unifyRow->click();  // both in one bottom block, the second above the first
    tick();
    EXPECT_EQ(blockText(c_->captions().rootForeTextLayer()), kKoreanFirstLine + "|" + kRuby + "|" + kEnglishFirstLine);
    EXPECT_EQ(c_->currentEntry().reOpenSubtitleIdxs.last(), QStringLiteral("integrated"));
}

// With one entry there is nothing to choose, so the list itself is a QLabel and holds no check
// boxes.
TEST_F(CaptionControls, OneEntryGetsALabelInsteadOfCheckBoxes) {
    openMovie(QStringLiteral("Single"), "1\n00:00:00,000 --> 00:00:09,000\nOnly one\n", QStringLiteral("srt"));
    c_->captions().displayCaptionLists();
    ASSERT_NE(qobject_cast<QLabel*>(c_->captions().captionMatrix()), nullptr);
    EXPECT_TRUE(c_->captions().captionMatrix()->findChildren<QCheckBox*>().isEmpty());
}

TEST_F(CaptionControls, HideAndShowSwitchAllCaptionLayers) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    tick();
    item("hideCaptionMenuItem")->trigger();
    EXPECT_FALSE(c_->captions().isCaptionON());
    EXPECT_TRUE(c_->captions().rootForeTextLayer()->hidden);
    EXPECT_EQ(item("hideCaptionMenuItem")->text(), QStringLiteral("Show Captions"));
    // Forces a fresh lookup, so the tick builds new layers while captions are off instead of
    // keeping the hidden ones.
    c_->captions().iSubtitle()->resetSortedIdx();
    tick();  // new layers come hidden while captions are off
    EXPECT_TRUE(c_->captions().rootForeTextLayer()->hidden);
    item("hideCaptionMenuItem")->trigger();
    EXPECT_TRUE(c_->captions().isCaptionON());
    EXPECT_FALSE(c_->captions().rootForeTextLayer()->hidden);
    EXPECT_FALSE(c_->captions().rootBackTextLayer()->hidden);
}

// Each control is moved in the preferences and its effect is read twice: from the layers after a
// tick, and from the store under the font's name. Size and margin are percentages on the sliders,
// so 5.0 is stored as 0.05 and 25.0 as 0.25; spacing is stored as it is.
TEST_F(CaptionControls, SizeBoldSpacingAndMarginRedrawAtOnceAndAreStoredPerFont) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    tick();
    const double width = c_->captions().captionViewSize().width();
    openPreferences(*c_);

    c_->preferences().fontSizeSlider()->setDoubleValue(5.0);
    EXPECT_EQ(c_->preferences().fontSizeTF()->text(), QStringLiteral("5.0"));
    tick();
    // The font size is a fraction of the view's width, cut to whole pixels. The expected value
    // goes through float as well, so that both are cut the same way.
    EXPECT_EQ(koreanLine()->text.attributesAt(0).font->pixelSize(), int(float(0.05f * width)));
    EXPECT_NEAR(stored(QStringLiteral("FontSize2")), 0.05, 1e-6);

    c_->preferences().isFontBoldCheck()->click();
    tick();
    // Bold shows as stroke widths, -7.0 on the back layer and -2.0 on the text in front.
    EXPECT_EQ(*lineLayer(c_->captions().rootBackTextLayer(), kKoreanFirstLine)->text.attributesAt(0).strokeWidth, -7.0);
    EXPECT_EQ(*koreanLine()->text.attributesAt(0).strokeWidth, -2.0);
    EXPECT_TRUE(stored(QStringLiteral("IsFontBold2")));

    c_->rootLayer->layoutSublayers();
    // The layers count y upwards, since a larger margin raises the block, so QRectF::bottom(),
    // which is y plus height, is the line's upper edge. More spacing must lift it.
    const double rubyTopBefore = lineLayer(c_->captions().rootForeTextLayer(), kRuby)->frame.bottom();
    c_->preferences().captionSpacingSlider()->setDoubleValue(3.0);
    tick();
    c_->rootLayer->layoutSublayers();
    EXPECT_GT(lineLayer(c_->captions().rootForeTextLayer(), kRuby)->frame.bottom(), rubyTopBefore);
    EXPECT_EQ(c_->preferences().captionSpacingTF()->text(), QStringLiteral("3.0"));
    EXPECT_NEAR(stored(QStringLiteral("CaptionSpacing2")), 3.0, 1e-6);
    c_->preferences().captionSpacingSlider()->setDoubleValue(0.0);
    EXPECT_EQ(stored(QStringLiteral("CaptionSpacing2")), 0.0);

    c_->preferences().captionMarginSlider()->setDoubleValue(25.0);
    tick();
    c_->rootLayer->layoutSublayers();
    EXPECT_NEAR(c_->captions().rootForeTextLayer()->frame.top(), 0.25 * c_->captions().captionViewSize().height(), 0.01);
    EXPECT_EQ(c_->preferences().captionMarginTF()->text(), QStringLiteral("25"));
    EXPECT_NEAR(stored(QStringLiteral("CaptionMargin2")), 0.25, 1e-6);
}

TEST_F(CaptionControls, AnotherFontHasItsOwnValuesAndANewFaceStartsFromTheFamilys) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    openPreferences(*c_);
    c_->preferences().fontSizeSlider()->setDoubleValue(4.0);

    c_->preferences().fontNameButton()->click();  // the font panel, on the caption font
    ASSERT_TRUE(c_->captions().fontPanel());
    EXPECT_TRUE(c_->captions().fontPanel()->isVisible());
    EXPECT_EQ(c_->captions().fontPanel()->currentFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(c_->captions().fontPanel()->currentFont().styleName(), QStringLiteral("Book"));  // its regular face
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setStyleName(QStringLiteral("Book"));
    // Setting the panel's font stands for the user's choice: the dialog reports the change, and
    // the captions and the open preferences follow.
    c_->captions().fontPanel()->setCurrentFont(serif);  // another family: its own (fall-back) values
    EXPECT_EQ(Defaults::standard().stringForKey(QStringLiteral("FontName")), QStringLiteral("DejaVu Serif"));
    EXPECT_NEAR(c_->captions().iSubtitle()->sizePF(), 0.03f, 1e-6);
    EXPECT_EQ(c_->preferences().fontSizeTF()->text(), QStringLiteral("3.0"));
    tick();
    EXPECT_EQ(koreanLine()->text.attributesAt(0).font->family(), QStringLiteral("DejaVu Serif"));

    c_->captions().changeFont(QFont(QStringLiteral("DejaVu Sans")));  // back: its values were kept
    EXPECT_NEAR(c_->captions().iSubtitle()->sizePF(), 0.04f, 1e-6);

    QFont boldFace(QStringLiteral("DejaVu Sans"));
    boldFace.setStyleName(QStringLiteral("Bold"));
    c_->captions().changeFont(boldFace);  // a new face of the family: the family's values come along
    const QString boldName = Defaults::standard().stringForKey(QStringLiteral("FontName"));
    EXPECT_EQ(boldName, QStringLiteral("DejaVu Sans-Bold"));
    EXPECT_NEAR(stored(QStringLiteral("FontSize2"), boldName), 0.04, 1e-6);
    // No step here set the margin, so the 0.1 stored for the bold face is the fall-back value,
    // copied like the others.
    EXPECT_NEAR(stored(QStringLiteral("CaptionMargin2"), boldName), 0.1, 1e-6);
    tick();
    EXPECT_EQ(koreanLine()->text.attributesAt(0).font->weight(), QFont::Bold);
}

// The command stores 1, checks its item and loads the captions again. Text in the default colour
// changes from white, while the red segment has a colour of its own and stays as it is.
TEST_F(CaptionControls, TheAlternativeDefaultColourReloadsTheCaptions) {
    openMovie(QStringLiteral("Film"), twoClassSami());
    ASSERT_TRUE(waitUntilPlaying());
    tick();
    const QColor before = *koreanLine()->text.attributesAt(0).fillColor;
    EXPECT_EQ(before, QColor(Qt::white));
    item("anotherDefaultColorMenuItem")->trigger();
    EXPECT_TRUE(alerts_->shown.empty());
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("AnotherDefaultColor")), 1);
    EXPECT_TRUE(item("anotherDefaultColorMenuItem")->isChecked());
    ASSERT_TRUE(waitForCaptionLoad(*c_));
    ASSERT_NE(c_->captions().iSubtitle(), nullptr);
    EXPECT_FALSE(c_->captions().iSubtitle()->isDefaultColor());
    EXPECT_TRUE(c_->captions().captionTimer()->isActive());
    tick();
    ASSERT_TRUE(koreanLine());
    EXPECT_NE(*koreanLine()->text.attributesAt(0).fillColor, before);
    // The red segment keeps its colour.
    const int red = kKoreanFirstLine.indexOf(QString::fromUtf8("빨강"));
    EXPECT_EQ(*koreanLine()->text.attributesAt(red).fillColor, QColor(255, 0, 0));
}

TEST_F(CaptionControls, NoReloadForAMovieThatIsNotInThePlaylist) {
    const QString movie = dir_.filePath(QStringLiteral("Loose.mp4"));
    QFile::copy(test_support::mediaPath(QStringLiteral("captions_gray.mp4")), movie);
    test_support::writeFile(dir_.filePath(QStringLiteral("Loose.smi")), twoClassSami());
    c_->cleanBeforeLoading();
    c_->loadMovieFile(QUrl::fromLocalFile(movie));  // not through the playlist
    // Opening the movie directly may or may not have started a caption load. One is started by
    // hand only if there is neither a set nor a load under way.
    if (!c_->captions().iSubtitle() && !c_->isLoadingCaptionFiles()) c_->loadCaptionFiles(QUrl::fromLocalFile(movie));
    ASSERT_TRUE(waitForCaptionLoad(*c_));
    ASSERT_TRUE(c_->captions().captionTimer() && c_->captions().captionTimer()->isActive());
    item("anotherDefaultColorMenuItem")->trigger();
    item("changeTextEncodingMenuItem")->trigger();
    // The alerts arrive in the order of the two commands. A refused command must leave the stored
    // colour at 0 and the encoding at 3.
    ASSERT_EQ(alerts_->shown.size(), 2u);
    EXPECT_EQ(alerts_->shown[0].title, localized(QStringLiteral("NOTCHANGEDEFCOL")));
    EXPECT_EQ(alerts_->shown[1].title, localized(QStringLiteral("NOTCHANGEENC")));
    EXPECT_EQ(alerts_->shown[1].text, localized(QStringLiteral("NOTCHANGEENCCONT")));
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("AnotherDefaultColor")), 0);
    // Qt toggles a checkable action before it emits triggered, so the refusal has to take the
    // check mark off again.
    EXPECT_FALSE(item("anotherDefaultColorMenuItem")->isChecked());
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("TextEncodingPopUpItem2")), 3);
}

// At first the byte E9 does not come out as the accented letter, so the text differs. Choosing 20
// loads the file again and gives the right words; the menu item then moves on to 21, and the box
// in the preferences follows.
TEST_F(CaptionControls, AnotherTextEncodingReloadsTheCaptions) {
    // "café" in ISO 8859-1: not UTF-8, not code page 949.
    openMovie(QStringLiteral("Latin"), "1\n00:00:00,000 --> 00:00:09,000\ncaf\xE9 au lait\n", QStringLiteral("srt"));
    ASSERT_TRUE(waitUntilPlaying());
    tick();
    const QString cafe = QString::fromUtf8("café au lait");
    EXPECT_NE(blockText(c_->captions().rootForeTextLayer()), cafe);
    openPreferences(*c_);
    c_->preferences().textEncodingPUBT()->setCurrentIndex(20);  // ISO 8859-1
    // setCurrentIndex() does not emit activated, which QComboBox keeps for a choice by the user,
    // so the test emits it.
    emit c_->preferences().textEncodingPUBT()->activated(20);
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("TextEncodingPopUpItem2")), 20);
    ASSERT_TRUE(waitForCaptionLoad(*c_));
    tick();
    EXPECT_EQ(blockText(c_->captions().rootForeTextLayer()), cafe);

    item("changeTextEncodingMenuItem")->trigger();  // the next encoding, 21
    EXPECT_EQ(Defaults::standard().integerForKey(QStringLiteral("TextEncodingPopUpItem2")), 21);
    EXPECT_EQ(c_->preferences().textEncodingPUBT()->currentIndex(), 21);
}

// Each TestPlayer stands for one run of the program. The first changes values for two fonts and is
// destroyed; a new one for each font must then find them in the store.
TEST(CaptionRestart, ValuesOfEachFontAreThereInTheNextRun) {
    Defaults& defaults = Defaults::standard();
    defaults.setObject(QStringLiteral("DejaVu Sans"), QStringLiteral("FontName"));
    // Values left by earlier tests could hide a save that did not happen, so they are removed
    // first.
    for (const char* key : {"IsFontBold2", "FontSize2", "CaptionSpacing2", "CaptionMargin2"})
        defaults.removeObjectForKey(QString::fromLatin1(key));
    {
        TestPlayer first;
        openPreferences(*first);
        first->preferences().isFontBoldCheck()->click();
        first->preferences().fontSizeSlider()->setDoubleValue(4.5);
        first->preferences().captionSpacingSlider()->setDoubleValue(2.0);
        first->preferences().captionMarginSlider()->setDoubleValue(15.0);
        first->captions().changeFont(QFont(QStringLiteral("DejaVu Serif")));
        // Moved after the font change, so 2.5 goes to the serif font and the sans font keeps 4.5.
        first->preferences().fontSizeSlider()->setDoubleValue(2.5);
    }
    for (const auto& [font, size, bold] : {std::tuple{"DejaVu Sans", 0.045, true}, std::tuple{"DejaVu Serif", 0.025, false}}) {
        defaults.setObject(QString::fromLatin1(font), QStringLiteral("FontName"));
        TestPlayer next;
        QTemporaryDir dir;
        // Only the captions file exists. Loading goes by the movie's name, so M.mkv need not be
        // there.
        test_support::writeFile(dir.filePath(QStringLiteral("M.srt")), "1\n00:00:00,000 --> 00:00:09,000\nx\n");
        next->loadCaptionFiles(QUrl::fromLocalFile(dir.filePath(QStringLiteral("M.mkv"))));
        ASSERT_TRUE(waitForCaptionLoad(*next));
        ASSERT_NE(next->captions().iSubtitle(), nullptr);
        EXPECT_NEAR(next->captions().iSubtitle()->sizePF(), size, 1e-6) << font;
        EXPECT_EQ(next->captions().iSubtitle()->boldPF(), bold) << font;
        // Spacing and margin were set only for the sans font, which is also the bold one of the
        // pair.
        if (bold) {
            EXPECT_NEAR(next->captions().iSubtitle()->spacingPF(), 2.0, 1e-6);
            EXPECT_NEAR(next->captions().iSubtitle()->marginPF(), 0.15, 1e-6);
        }
        openPreferences(*next);
        EXPECT_EQ(next->preferences().isFontBoldCheck()->isChecked(), bold);
        EXPECT_EQ(next->preferences().fontSizeTF()->text(), QString::asprintf("%.1f", size * 100));
    }
}

}  // namespace
