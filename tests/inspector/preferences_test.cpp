// The preferences window on its own: over an empty main window, with an
// engine without a movie, fake needs and the settings store of the test's own home.
#include "controller/ui/preferences.h"

#include "controller/ui/preferences_titles.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/localized.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>
#include <optional>

namespace {

// Every test gets its own Preferences, but they share the one Defaults store, so a value written
// by one test is still there for the next unless it is written over or removed.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both values are stored before Preferences is built, because a test below asserts that
        // the message box starts checked and the fast-seeking box unchecked.
        Defaults::standard().setObject(true, QStringLiteral("IsShowMessage"));
        Defaults::standard().setObject(false, QStringLiteral("IsFastSeeking"));
        Preferences::Needs needs;
        // The callbacks capture the fixture and read its fields when called, so a test changes the
        // answer at any time by assigning whereFolder_ or quitting_.
        needs.whereFolderPath = [this] { return whereFolder_; };
        needs.setStringAtWhereButton = [this](const QString& path) { whereTitles_ << path; };
        needs.isWillTerminateNotified = [this] { return quitting_; };
        preferences_ = std::make_unique<Preferences>(&mainWindow_, engine_, movieMutex_, std::move(needs));
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a test that stops between two clicks still
        // leaves the starting values behind.
        Defaults::standard().setObject(true, QStringLiteral("IsShowMessage"));
        Defaults::standard().setObject(false, QStringLiteral("IsFastSeeking"));
    }

    QWidget mainWindow_;
    MyCAOpenGLLayer engine_;
    NamedMutex movieMutex_{"movie", lock_rank::movie};
    std::optional<QString> whereFolder_;
    QStringList whereTitles_;
    bool quitting_ = false;
    // Declared last and so destroyed first: the window, engine and mutex it was given, and the
    // fields its callbacks read, are still alive while it goes.
    std::unique_ptr<Preferences> preferences_;
};

TEST_F(PreferencesTest, OpeningShowsTheStoredDecodingChoice) {
    // The first row stores 0 and 1 but expects the GPU box checked and the ten-bit box unchecked,
    // the reverse of the store, so a box filled from the FF values would fail. In mode 1 the boxes
    // follow the store and can be clicked.
    const struct {
        int mode, gpu, tenBit;
        bool gpuChecked, gpuEnabled, tenBitChecked, tenBitEnabled;
    } rows[] = {
        {0, 0, 1, true, false, false, false},  // native: the FF values are not the native decoder's
        {1, 0, 1, false, true, true, true},
        {1, 1, 0, true, true, false, true},
    };
    Defaults& defaults = Defaults::standard();
    for (const auto& row : rows) {
        defaults.setObject(row.mode, QStringLiteral("DecodingPopUpItem"));
        defaults.setObject(row.gpu, QStringLiteral("IsGPUAccForFF"));
        defaults.setObject(row.tenBit, QStringLiteral("Is10bitModeForFF"));
        // Made before the window opens, and anew for each row, so an announcement caused by the
        // opening itself would be counted.
        QSignalSpy chosen(preferences_.get(), &Preferences::decodingChosen);
        preferences_->clickPreferenceMenu();
        EXPECT_EQ(preferences_->decodingPUBT()->currentIndex(), row.mode) << row.mode << row.gpu << row.tenBit;
        EXPECT_EQ(preferences_->isGPUAccCheck()->isChecked(), row.gpuChecked);
        EXPECT_EQ(preferences_->isGPUAccCheck()->isEnabled(), row.gpuEnabled);
        EXPECT_EQ(preferences_->is10bitModeCheck()->isChecked(), row.tenBitChecked);
        EXPECT_EQ(preferences_->is10bitModeCheck()->isEnabled(), row.tenBitEnabled);
        EXPECT_EQ(chosen.count(), 0);  // showing the stored choice is no choice of the user's
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("IsGPUAccForFF")), row.gpu);  // stored values untouched
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("Is10bitModeForFF")), row.tenBit);
        // The same call closes an open window. Without it the next row's call would close the
        // window instead of opening it with the new values.
        preferences_->clickPreferenceMenu();
        EXPECT_FALSE(preferences_->window()->isVisible());
    }
}

TEST_F(PreferencesTest, OpeningShowsTheStoredTextEncoding) {
    // QComboBox emits activated only for a user's choice, not for a change of index from code. One
    // spy covers all three openings.
    QSignalSpy activated(preferences_->textEncodingPUBT(), &QComboBox::activated);
    // Indexes count from zero, so 20 can only be shown if the list has at least 21 entries.
    for (const int stored : {3, 7, 20}) {
        Defaults::standard().setObject(stored, QStringLiteral("TextEncodingPopUpItem2"));
        preferences_->clickPreferenceMenu();
        EXPECT_EQ(preferences_->textEncodingPUBT()->currentIndex(), stored);
        preferences_->clickPreferenceMenu();
    }
    EXPECT_EQ(activated.count(), 0);
    Defaults::standard().removeObjectForKey(QStringLiteral("TextEncodingPopUpItem2"));
}

TEST_F(PreferencesTest, TheUsersClicksAreAnnouncedWithTheirState) {
    // Mode 1 keeps both check boxes enabled. In native mode they are disabled, and click() on a
    // disabled button does nothing, so no signal would arrive.
    Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    preferences_->clickPreferenceMenu();
    QSignalSpy gpu(preferences_.get(), &Preferences::gpuAccelerationClicked);
    QSignalSpy tenBit(preferences_.get(), &Preferences::tenBitModeClicked);
    QSignalSpy where(preferences_.get(), &Preferences::whereButtonClicked);
    QSignalSpy chosen(preferences_.get(), &Preferences::decodingChosen);
    // The stored GPU value is not set here, so the starting state is read instead of assumed: a
    // checked box must announce 0, an unchecked one 1.
    const bool gpuWasChecked = preferences_->isGPUAccCheck()->isChecked();
    preferences_->isGPUAccCheck()->click();
    preferences_->is10bitModeCheck()->click();
    preferences_->is10bitModeCheck()->click();
    preferences_->whereButton()->click();
    // Emitted by hand because setCurrentIndex() would not raise activated; this stands for the
    // user picking entry 0.
    emit preferences_->decodingPUBT()->activated(0);
    ASSERT_EQ(gpu.count(), 1);
    EXPECT_EQ(gpu[0][0].toInt(), gpuWasChecked ? 0 : 1);
    ASSERT_EQ(tenBit.count(), 2);
    // Two clicks toggle the box there and back, so the two announced states must differ whichever
    // one came first.
    EXPECT_NE(tenBit[0][0].toInt(), tenBit[1][0].toInt());
    EXPECT_EQ(where.count(), 1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 0);
}

TEST_F(PreferencesTest, MessagesAndFastSeekingAreStoredAndApplied) {
    preferences_->clickPreferenceMenu();
    QSignalSpy off(preferences_.get(), &Preferences::messagesTurnedOff);
    ASSERT_TRUE(preferences_->isShowMessageCheck()->isChecked());
    preferences_->isShowMessageCheck()->click();
    EXPECT_FALSE(Defaults::standard().boolForKey(QStringLiteral("IsShowMessage")));
    EXPECT_EQ(off.count(), 1);
    preferences_->isShowMessageCheck()->click();
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsShowMessage")));
    EXPECT_EQ(off.count(), 1);  // turning them on removes nothing

    ASSERT_FALSE(preferences_->isFastSeekingCheck()->isChecked());
    preferences_->isFastSeekingCheck()->click();
    EXPECT_TRUE(Defaults::standard().boolForKey(QStringLiteral("IsFastSeeking")));
    // The click has to reach the engine as well as the store; checking only the stored value would
    // miss a setting that waits for a restart.
    EXPECT_TRUE(engine_.isFastSeeking());
    preferences_->isFastSeekingCheck()->click();
    EXPECT_FALSE(engine_.isFastSeeking());
}

TEST_F(PreferencesTest, TheOpenStateSurvivesOnlyTheClosingAtQuit) {
    QSignalSpy shown(preferences_.get(), &Preferences::captionControlsShown);
    preferences_->clickPreferenceMenu();
    EXPECT_TRUE(preferences_->isPreferencesOpened());
    EXPECT_TRUE(preferences_->window()->isVisible());
    EXPECT_EQ(shown.count(), 1);
    // Called directly, this clears the open state but leaves the window on screen. The next menu
    // click therefore closes it, which shows that the menu goes by the window's visibility and not
    // by the open state.
    preferences_->willClosePreferences();
    EXPECT_FALSE(preferences_->isPreferencesOpened());

    preferences_->clickPreferenceMenu();  // still shown: this closes it
    EXPECT_FALSE(preferences_->window()->isVisible());
    preferences_->clickPreferenceMenu();
    EXPECT_EQ(shown.count(), 2);
    // Read through the callback at the moment of closing: with it set, the same call leaves the
    // open state true.
    quitting_ = true;
    preferences_->willClosePreferences();
    EXPECT_TRUE(preferences_->isPreferencesOpened());
}

TEST_F(PreferencesTest, TheWhereButtonShowsTheChosenFolderOrAsksForOne) {
    whereFolder_ = QStringLiteral("/media/videos/series");
    preferences_->clickPreferenceMenu();
    EXPECT_EQ(whereTitles_, QStringList{*whereFolder_});
    EXPECT_EQ(preferences_->whereButton()->toolTip(), *whereFolder_);
    preferences_->clickPreferenceMenu();

    whereFolder_.reset();
    preferences_->clickPreferenceMenu();
    // Still one title, from the first opening: without a folder the callback is not called again,
    // and the button gets the localized prompt and an empty tool tip instead.
    EXPECT_EQ(whereTitles_.size(), 1);
    EXPECT_EQ(preferences_->whereButton()->text(), localized(QStringLiteral("WHERENOTCHOOSED")));
    EXPECT_TRUE(preferences_->whereButton()->toolTip().isEmpty());
}

TEST_F(PreferencesTest, FontButtonTitleIsCutToItsRoom) {
    const QFont fitting(QStringLiteral("DejaVu Sans"), 9);
    const QString name = displayNameOfFont(fitting);  // with its face, "DejaVu Sans Book"
    ASSERT_TRUE(name.startsWith(QStringLiteral("DejaVu Sans")));
    // A precondition for the first half: the whole name has to fit into 170, or an uncut title
    // could not be expected.
    ASSERT_LE(QFontMetricsF(fitting).horizontalAdvance(name), 170.0);
    preferences_->setNameAtFontNameButtonWithNewFont(fitting);
    EXPECT_EQ(preferences_->fontNameButton()->text(), name);
    const QFont huge(QStringLiteral("DejaVu Sans"), 40);
    preferences_->setNameAtFontNameButtonWithNewFont(huge);
    const QString title = preferences_->fontNameButton()->text();
    EXPECT_TRUE(title.endsWith(QStringLiteral("..."))) << title.toStdString();
    // Measured in the 40-point font with the dots included, so the dots must fit into the room
    // too.
    EXPECT_LE(QFontMetricsF(huge).horizontalAdvance(title), 170.0);
    // Dropping the three dots must leave a beginning of the full name, so the cut is made at the
    // end and nowhere else.
    EXPECT_TRUE(name.startsWith(title.chopped(3)));
}

}  // namespace
