// The inspector on its own: in a window of its own, over an engine without a
// movie and a fake native player, with the stored sound row and the menu kept
// by the test.
#include "controller/ui/inspector.h"

#include "../native/fake_native_media.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/localized.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <map>

namespace {

// Media type codes as the fake player's tracks carry them; only the sound ones become rows.
const QString kSound = QStringLiteral("soun");
const QString kVideo = QStringLiteral("vide");
const QString kCaption = QStringLiteral("sbtl");

// Stands in for the controller. Lambdas over the fixture's members answer the inspector's
// questions, so a test steers it by setting storedRow_, ffMode_ or terminating_ and reads back
// what it stored.
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Inspector::Needs needs;
        needs.engine = [this] { return &engine_; };
        // Null until loadNativeTracks has run, so the inspector is built without a native player.
        needs.nativePlayer = [this] { return player_.get(); };
        needs.isFFDecodingMode = [this] { return ffMode_; };
        needs.isEnginePlaying = [] { return false; };
        needs.storedAudioRow = [this] { return storedRow_; };
        needs.storeAudioRow = [this](int row) { storedRow_ = row; };
        needs.languageTables = [] { return nullptr; };
        needs.displayName = [](const QUrl& url) { return url.fileName(); };
        needs.isTerminating = [this] { return terminating_; };
        // Handlers are kept by name instead of being wired to a menu; a test runs one by calling
        // its entry.
        needs.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
            handlers_[name] = std::move(handler);
        };
        // One item exists here; a request for another name gets null.
        needs.menuAction = [this](const QString& name) {
            return name == QLatin1String("showInspectorMenuItem") ? &menuItem_ : nullptr;
        };
        inspector_ = std::make_unique<Inspector>(window_, std::move(needs));
        inspector_->build(decodingLabel_, h264Label_);
    }

    // A native player whose item has these tracks, every one enabled.
    void loadNativeTracks(const QStringList& types) {
        FakeNativeScript script;
        // Tracks the script may bring along are removed, so the indexes below count the listed
        // types alone.
        script.tracks.clear();
        for (const QString& type : types) script.tracks.append({type, true});
        player_ = std::make_unique<FakeNativeMedia>(QUrl::fromLocalFile(QStringLiteral("/movies/a.mp4")), script);
        // Same order as in a real load: the old list is dropped before the new player's tracks are
        // listed.
        inspector_->clearInspectorBeforeLoading();
        inspector_->displaySoundTracksForNT();
    }

    // One flag per track of whatever type, in track order, so a test also sees whether picture and
    // caption tracks were touched.
    QList<bool> enabledTracks() const {
        QList<bool> enabled;
        for (const NativeMedia::Track& track : player_->tracks()) enabled.append(track.enabled);
        return enabled;
    }

    QWidget window_;
    // Both labels start null; build makes them and sets these pointers.
    QLabel* decodingLabel_ = nullptr;
    QLabel* h264Label_ = nullptr;
    MyCAOpenGLLayer engine_;
    std::unique_ptr<FakeNativeMedia> player_;
    bool ffMode_ = false;
    bool terminating_ = false;
    // -1 means that no row is stored; the inspector then takes row 0 and writes it back here.
    int storedRow_ = -1;
    QAction menuItem_;
    std::map<QString, std::function<void(QAction*)>> handlers_;
    // Declared last and therefore destroyed first: its needs capture this and hand out pointers to
    // the members above.
    std::unique_ptr<Inspector> inspector_;
};

TEST_F(InspectorTest, BuildMakesTheLinesOnceAndOffersTheMenuItem) {
    ASSERT_NE(inspector_->contentView(), nullptr);
    ASSERT_NE(decodingLabel_, nullptr);  // made when the transport had none yet
    EXPECT_EQ(decodingLabel_->parentWidget(), inspector_->contentView());
    EXPECT_EQ(h264Label_->parentWidget(), inspector_->contentView());
    // The height without a sound list; a single line or row raises it to 147.
    EXPECT_EQ(inspector_->inspectorContentHeight(), 125);
    EXPECT_EQ(handlers_.count(QStringLiteral("showInspectorMenuItem")), 1u);
    QWidget* content = inspector_->contentView();
    // A second build has to keep the widget made by the first, which the pointer comparison
    // checks.
    inspector_->build(decodingLabel_, h264Label_);
    EXPECT_EQ(inspector_->contentView(), content);
}

// Rows count sound tracks only. Of the five tracks, numbers 1, 3 and 4 are sound and become rows
// 0, 1 and 2, so the stored row 2 means track 4.
TEST_F(InspectorTest, EveryNativeSoundTrackIsARowAndTheStoredRowPlays) {
    storedRow_ = 2;
    loadNativeTracks({kVideo, kSound, kCaption, kSound, kSound});
    EXPECT_EQ(inspector_->soundTracks(), (QStringList{"1", "3", "4"}));
    ASSERT_NE(inspector_->soundButtons(), nullptr);
    EXPECT_EQ(inspector_->soundButtons()->buttons().size(), 3);
    EXPECT_EQ(inspector_->soundButtons()->checkedId(), 2);
    // 147 for the first row and 16 for each further one: 147 + 2 * 16 = 179.
    EXPECT_EQ(inspector_->inspectorContentHeight(), 179);
    // Only the stored row's track is heard; the picture and the captions are left alone.
    EXPECT_EQ(enabledTracks(), (QList<bool>{true, false, true, false, true}));
}

TEST_F(InspectorTest, PickingARowSwitchesToItsTrackOnce) {
    loadNativeTracks({kVideo, kSound, kSound});
    EXPECT_EQ(storedRow_, 0);  // nothing stored: the first row is, and nothing is switched
    EXPECT_EQ(enabledTracks(), (QList<bool>{true, true, true}));
    QSignalSpy chosen(inspector_.get(), &Inspector::audioTrackChosen);
    // Row 1 is track 2 here, so track 1 falls silent. The signal carries the track number 2, while
    // the stored value is the row number 1.
    inspector_->soundButtons()->button(1)->click();
    EXPECT_EQ(storedRow_, 1);
    EXPECT_EQ(enabledTracks(), (QList<bool>{true, false, true}));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    inspector_->soundButtons()->button(1)->click();  // the row in force
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(InspectorTest, FewerThanTwoTracksShowALineInsteadOfRows) {
    const struct {
        QStringList types;
        int height;
    } cases[] = {{{kVideo}, 147}, {{kVideo, kSound}, 147}};  // one line, as tall as one row
    // The second case loads over the first one's line; an unchanged 147 shows that heights do not
    // add up from load to load.
    for (const auto& c : cases) {
        loadNativeTracks(c.types);
        EXPECT_EQ(inspector_->soundButtons(), nullptr);
        // With no choice to offer, soundMatrix is a plain label and not a holder of buttons; the
        // cast gives null for another widget type.
        auto* line = qobject_cast<QLabel*>(inspector_->soundMatrix());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("---"));  // no language tables: no description either
        EXPECT_EQ(inspector_->inspectorContentHeight(), c.height);
    }
}

TEST_F(InspectorTest, ClearingBeforeALoadDropsTheListAndTheValues) {
    loadNativeTracks({kVideo, kSound, kSound});
    // Written by hand, as no movie has filled the label; otherwise the reset to dashes could not
    // be told from the initial text.
    inspector_->csizeLabel()->setText(QStringLiteral("320 x 240"));
    inspector_->clearInspectorBeforeLoading();
    EXPECT_EQ(inspector_->soundMatrix(), nullptr);
    EXPECT_EQ(inspector_->soundButtons(), nullptr);
    EXPECT_TRUE(inspector_->soundTracks().isEmpty());
    EXPECT_EQ(inspector_->csizeLabel()->text(), QStringLiteral("---"));
}

TEST_F(InspectorTest, TheMenuItemOpensAndTheCloseStoresTheState) {
    QSignalSpy opened(inspector_.get(), &Inspector::openStateChanged);
    handlers_.at(QStringLiteral("showInspectorMenuItem"))(&menuItem_);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_TRUE(inspector_->isInspectorOpened());
    EXPECT_EQ(menuItem_.text(), localized(QStringLiteral("HIDE_INSPECTOR")));
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowInspector")));
    // Called directly, without closing window_: this step alone changes the menu text, stores the
    // state and sends the signal.
    inspector_->willCloseInspector();
    EXPECT_EQ(menuItem_.text(), localized(QStringLiteral("SHOW_INSPECTOR")));
    EXPECT_FALSE(Defaults::standard().boolForKey(QStringLiteral("IsShowInspector")));
    EXPECT_FALSE(inspector_->isInspectorOpened());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.at(0).at(0).toBool());
    EXPECT_FALSE(opened.at(1).at(0).toBool());
    terminating_ = true;  // quitting closes every window; the stored state stays
    inspector_->willCloseInspector();
    EXPECT_EQ(opened.size(), 2);
}

// FF mode by itself does not give figures. The engine holds no movie, so the update has to replace
// the stale text with dashes instead of leaving it in place.
TEST_F(InspectorTest, ThePlaybackLineIsEmptyWithoutAnEngineMovie) {
    ffMode_ = true;
    inspector_->statisticsLabel()->setText(QStringLiteral("stale"));
    inspector_->updateStatisticsLine();
    EXPECT_EQ(inspector_->statisticsLabel()->text(), QStringLiteral("---"));
}

}  // namespace
