// The menu state with the player's real command rows and control bar, and a
// playlist position the test sets.
#include "app/ui/player_commands.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/menu_state.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/value_slider.h"
#include "platform/ui/command_table.h"

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Switches groups of commands and control bar buttons through MenuState and checks which end up
// enabled. The fixture fills a command table with the player's rows and hands MenuState that table
// and three callbacks, for the bar, the current position and the count. The callbacks read the
// fixture's fields whenever they are called, so a test changes withBar, current or count first and
// then calls a setter. The arrays of names here are the groups expected to switch together.
const char* const kPlayItems[] = {"forwardMenuItem", "backwardMenuItem", "skipForwardMenuItem", "forwardMoreMenuItem",
                                  "backwardMoreMenuItem", "screenshotMenuItem"};
const char* const kViewItems[] = {"enterFullScreenMenuItem", "increaseMenuItem", "decreaseMenuItem", "sarMenuItem",
                                  "s4x3MenuItem", "s169MenuItem", "s185MenuItem", "s235MenuItem", "s240MenuItem"};
const char* const kCaptionItems[] = {"showLaterMenuItem", "showEarlyMenuItem", "positionUpMenuItem",
                                     "positionDownMenuItem", "anotherDefaultColorMenuItem", "hideCaptionMenuItem"};
// Shares increaseMenuItem and decreaseMenuItem with kViewItems, so those two depend on both the
// loaded movie and full screen.
const char* const kWindowSizeItems[] = {"increaseMenuItem", "decreaseMenuItem", "awesomeMenuItem", "minimizeMenuItem",
                                        "zoomMenuItem"};

class MenuStateTest : public ::testing::Test {
protected:
    // The rows arrive after state was built on the empty table, so MenuState has to find its
    // actions when a setter runs.
    void SetUp() override { addPlayerCommands(commands); }

    // The action is used without a null check, so the name must be one that addPlayerCommands
    // registers.
    bool enabled(const char* name) const { return commands.action(QString::fromLatin1(name))->isEnabled(); }

    // Taking the array by reference keeps its length N, so a group can grow without a count to
    // maintain.
    template <std::size_t N>
    void expectItems(const char* const (&names)[N], bool expected, const char* when) const {
        for (const char* name : names) EXPECT_EQ(enabled(name), expected) << name << " " << when;
    }

    // The window comes first because the table and the bar both depend on it. It is the bar's
    // parent and deletes it, so nothing here frees the bar.
    QWidget window;
    QStringList reported;
    CommandTable commands{&window, [this](const QString& problem) { reported.append(problem); }};
    MovieControlView* bar = new MovieControlView(&window);
    bool withBar = true;
    int current = 0;
    int count = 0;
    MenuState state{commands, {[this] { return withBar ? bar : nullptr; }, [this] { return current; },
                               [this] { return count; }}};
};

TEST_F(MenuStateTest, PlayControlsFollowALoadedMovie) {
    state.setEnableControlAboutPlay(true);
    expectItems(kPlayItems, true, "after a load");
    expectItems(kViewItems, true, "after a load");
    // A loaded movie does not bring captions with it; these items wait for
    // setEnableControlAboutCaption.
    expectItems(kCaptionItems, false, "after a load without captions");
    EXPECT_TRUE(bar->timeSlider->isEnabled());
    EXPECT_TRUE(bar->fullWindowButton->isEnabled());

    state.setEnableControlAboutPlay(false);
    expectItems(kPlayItems, false, "after the unload");
    expectItems(kViewItems, false, "after the unload");
    EXPECT_FALSE(bar->timeSlider->isEnabled());
    EXPECT_FALSE(bar->fullWindowButton->isEnabled());
    EXPECT_TRUE(enabled("changeDecodingMenuItem")) << "the decoding can change with nothing loaded";
    EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
}

TEST_F(MenuStateTest, CaptionControlsFollowLoadedCaptions) {
    state.setEnableControlAboutCaption(true);
    expectItems(kCaptionItems, true, "with captions");
    expectItems(kPlayItems, false, "with captions only");
    EXPECT_TRUE(bar->earlyCaptionButton->isEnabled());
    EXPECT_TRUE(bar->laterCaptionButton->isEnabled());

    state.setEnableControlAboutCaption(false);
    expectItems(kCaptionItems, false, "without captions");
    EXPECT_FALSE(bar->earlyCaptionButton->isEnabled());
    EXPECT_FALSE(bar->laterCaptionButton->isEnabled());
    EXPECT_TRUE(enabled("changeTextEncodingMenuItem")) << "an encoding can be chosen without captions";
}

TEST_F(MenuStateTest, FullScreenTakesTheWindowSizeItemsOnly) {
    state.setEnableControlAboutPlay(true);
    // True means the window size items can be used, as in a window, and false means full screen.
    // Going through true first makes the following false a real change.
    state.setEnableMenuItemInFullScreen(true);
    state.setEnableMenuItemInFullScreen(false);
    expectItems(kWindowSizeItems, false, "in full screen");
    // Both belong to the group that the load switched on, but not to the window size group, so
    // full screen leaves them alone.
    EXPECT_TRUE(enabled("enterFullScreenMenuItem"));
    EXPECT_TRUE(enabled("sarMenuItem"));
    state.setEnableMenuItemInFullScreen(true);
    expectItems(kWindowSizeItems, true, "back in the window");
}

TEST_F(MenuStateTest, ThePlaylistButtonsStopAtTheEnds) {
    // Previous needs current > 0 and next needs current + 1 < count: at 2 of 3 there is no next,
    // and a single entry has neither. The last row sits in the middle, where both would be on, so
    // only the flag can turn them off.
    const struct {
        bool flag;
        int current;
        int count;
        bool previous;
        bool next;
    } cases[] = {
        {true, 0, 3, false, true}, {true, 1, 3, true, true},   {true, 2, 3, true, false},
        {true, 0, 1, false, false}, {false, 1, 3, false, false},
    };
    for (const auto& c : cases) {
        // Both fields must be set before the setter, which asks for them through the callbacks.
        current = c.current;
        count = c.count;
        state.setEnableControlAboutPlayList(c.flag);
        EXPECT_EQ(bar->prevFileButton->isEnabled(), c.previous) << c.current << " of " << c.count;
        EXPECT_EQ(bar->nextFileButton->isEnabled(), c.next) << c.current << " of " << c.count;
    }
}

TEST_F(MenuStateTest, WithoutTheBarTheItemsStillSwitch) {
    // The bar callback now returns null, so each setter has to skip the buttons and still reach
    // the menu items.
    withBar = false;
    state.setEnableControlAboutPlay(true);
    state.setEnableControlAboutCaption(true);
    state.setEnableControlAboutPlayList(true);
    expectItems(kPlayItems, true, "with no bar");
    expectItems(kCaptionItems, true, "with no bar");
}

}  // namespace
