// The overlays on their own: a root layer, a manual clock for the message
// hidings and no player around them.
#include "window/ui/overlays.h"

#include "platform/defaults.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace {

// Runs scheduled work when the test moves the clock, in time order.
class ManualClock {
public:
    // The key is the absolute due time. A multimap keeps entries with equal keys in the order they
    // were added, so tasks due together run in the order they were scheduled.
    void schedule(double seconds, std::function<void()> task) { pending_.emplace(now_ + seconds, std::move(task)); }
    void advanceTo(double time) {
        // Looks up the earliest task anew each round, so work scheduled by a running task also
        // runs in this call if it falls due by time. Pass times that do not decrease, since now_
        // is set to time at the end.
        while (!pending_.empty() && pending_.begin()->first <= time) {
            // The task is moved out and erased before it runs, so it may schedule more work
            // freely. now_ already stands at the due time, and a delay set inside the task counts
            // from there.
            auto task = std::move(pending_.begin()->second);
            now_ = pending_.begin()->first;
            pending_.erase(pending_.begin());
            task();
        }
        now_ = time;
    }
    size_t pendingCount() const { return pending_.size(); }

private:
    double now_ = 0.0;
    std::multimap<double, std::function<void()>> pending_;
};

class OverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting lives in a store shared by all tests. It is set here and again in TearDown
        // because one test turns it off.
        Defaults::standard().setObject(true, QStringLiteral("IsShowMessage"));
        root_->frame = QRectF(0, 0, 960, 540);
        content_.resize(960, 540);
        rebuild();
    }
    void TearDown() override { Defaults::standard().setObject(true, QStringLiteral("IsShowMessage")); }

    void rebuild() {
        Overlays::Needs needs;
        needs.scheduleAfter = [this](double seconds, std::function<void()> task) {
            clock_.schedule(seconds, std::move(task));
        };
        needs.setNeedsDisplay = [this] { ++repaints_; };
        // Overlays gets the root layer when it is built, so a test that replaces root_ has to call
        // rebuild() afterwards. The old object is destroyed only after the new one exists.
        overlays_ = std::make_unique<Overlays>(root_, &content_, &window_, std::move(needs));
    }

    // A message counts as shown only if its layer exists, is not hidden and still hangs under the
    // root.
    bool messageShown() const {
        const auto& layer = overlays_->foreMessageLayer();
        return layer && !layer->hidden && layer->superlayer() == root_.get();
    }
    // Needs an existing message layer, so check messageShown() first.
    QString messageText() const { return overlays_->foreMessageLayer()->text.text(); }

    // The root's layers from the bottom: caption stand-ins by name, text
    // overlays by their first word, "+" for the fill layer, "-" for the outline.
    QStringList stacking() const {
        QStringList labels;
        for (const auto& layer : root_->sublayers()) {
            const auto* text = dynamic_cast<const TextLayer*>(layer.get());
            if (!text) {
                labels << layer->name;
                continue;
            }
            const QString word = text->text.text().section(QLatin1Char('\n'), 0, 0).trimmed();
            // The count-down is a single layer and gets no suffix. For the other text overlays a
            // visible shadow marks the fill layer, so Movie.mkv appears as "Movie-" and "Movie+".
            labels << (overlays_->countDownTextLayer() == layer ? word : word + (text->shadowOpacity > 0 ? "+" : "-"));
        }
        return labels;
    }

    std::shared_ptr<Layer> root_ = Layer::make();
    QWidget content_;
    QWidget window_;
    ManualClock clock_;
    int repaints_ = 0;
    // Declared last and so destroyed first, while the clock, widgets and root layer it works with
    // still exist.
    std::unique_ptr<Overlays> overlays_;
};

// The names end in - and + like the labels of the text overlays, so stacking() reads the same for
// both.
void insertCaptionPair(Layer& root, const QString& name, OverlaySlot back, OverlaySlot fore) {
    auto backLayer = Layer::make();
    backLayer->name = name + "-";
    auto foreLayer = Layer::make();
    foreLayer->name = name + "+";
    insertAtSlot(root, backLayer, back);
    insertAtSlot(root, foreLayer, fore);
}

TEST_F(OverlaysTest, EachOverlayLandsAtItsSlotWhateverWasShownBefore) {
    using Step = std::function<void()>;
    const Step name = [this] { overlays_->setStringAtFileNameLayer(QStringLiteral("Movie.mkv")); };
    const Step message = [this] { overlays_->setStringAtMsgTextLayer(QStringLiteral("Paused")); };
    const Step countDown = [this] { overlays_->displayCountDownNumber(QStringLiteral("3")); };
    const Step bottom = [this] {
        insertCaptionPair(*root_, "bottom", OverlaySlot::BottomCaptionBack, OverlaySlot::BottomCaptionFore);
    };
    const Step top = [this] {
        insertCaptionPair(*root_, "top", OverlaySlot::TopCaptionBack, OverlaySlot::TopCaptionFore);
    };
    // The expected orders fit slots that are positions from the bottom, cut to the end while there
    // are fewer layers. In the last row six layers are present when the name arrives; it goes in
    // at positions 3 and 4, counted from 0, and so lands between "top-" and "top+".
    const struct {
        const char* what;
        std::vector<Step> steps;
        QStringList expected;
    } rows[] = {
        {"every overlay, lowest slot first",
         {bottom, name, top, message, countDown},
         {"bottom-", "bottom+", "Movie-", "Movie+", "top-", "top+", "Paused-", "Paused+", "3"}},
        {"the name and a message, then the captions of the movie",
         {name, message, bottom, top},
         {"Movie-", "bottom-", "bottom+", "Movie+", "Paused-", "top-", "top+", "Paused+"}},
        {"a native load's count-down over the name, then a message",
         {name, countDown, message},
         {"Movie-", "Movie+", "3", "Paused-", "Paused+"}},
        {"the name after the captions and a message",
         {bottom, top, message, name},
         {"bottom-", "bottom+", "top-", "Movie-", "Movie+", "top+", "Paused-", "Paused+"}},
    };
    for (const auto& row : rows) {
        // A new root for each row, so layers of the row before cannot shift the positions.
        root_ = Layer::make();
        root_->frame = QRectF(0, 0, 960, 540);
        rebuild();
        for (const auto& step : row.steps) step();
        EXPECT_EQ(stacking(), row.expected) << row.what;
    }
}

// Messages at the given times, each hidden seconds later; at each check time,
// whether a message is still up and which.
TEST_F(OverlaysTest, OnlyTheLastPendingHidingHidesTheMessage) {
    struct Message {
        double at;
        const char* text;
        double seconds;
    };
    // pending is the expected keyCountClick(), the number of hidings that have not run yet.
    struct Check {
        double at;
        const char* shownText;  // nullptr: hidden
        int pending;
    };
    // In the third row "a" is due to hide at 5.0 and "b" at 2.0. At 2.0 the count drops from 2 to
    // 1 and "b" stays up; the hiding at 5.0 brings it to 0 and removes the message.
    const struct {
        const char* what;
        std::vector<Message> messages;
        std::vector<Check> checks;
    } rows[] = {
        {"one message", {{0, "a", 1.5}}, {{1.49, "a", 1}, {1.5, nullptr, 0}}},
        {"a later message keeps the layer up past the first hiding",
         {{0, "a", 1.5}, {1.0, "b", 1.5}},
         {{1.5, "b", 1}, {2.49, "b", 1}, {2.5, nullptr, 0}}},
        {"a shorter later message waits for the longer earlier one",
         {{0, "a", 5.0}, {1.0, "b", 1.0}},
         {{2.0, "b", 1}, {4.99, "b", 1}, {5.0, nullptr, 0}}},
        {"a message after the hiding shows again",
         {{0, "a", 1.0}, {3.0, "b", 1.0}},
         {{2.0, nullptr, 0}, {3.5, "b", 1}}},
    };
    for (const auto& row : rows) {
        // Drops hidings the previous row left behind and sets the time back to 0.
        clock_ = ManualClock();
        rebuild();
        std::vector<std::pair<double, std::function<void()>>> timeline;
        for (const auto& m : row.messages)
            timeline.emplace_back(m.at, [this, m] {
                overlays_->showMessageThenHide(QString::fromLatin1(m.text), m.seconds);
            });
        for (const auto& c : row.checks)
            timeline.emplace_back(c.at, [this, c, what = row.what] {
                EXPECT_EQ(messageShown(), c.shownText != nullptr) << what << " at " << c.at;
                // Testing messageShown() again keeps messageText() away from a missing layer after
                // the expectation above has failed.
                if (c.shownText && messageShown()) EXPECT_EQ(messageText(), QString::fromLatin1(c.shownText)) << what;
                EXPECT_EQ(overlays_->keyCountClick(), c.pending) << what << " at " << c.at;
            });
        // Messages were added before checks, and a stable sort keeps that order when both have the
        // same time.
        std::stable_sort(timeline.begin(), timeline.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [at, action] : timeline) {
            // The clock moves first, so a hiding due exactly at the check time has already run: a
            // message of 1.5 seconds is gone at 1.5.
            clock_.advanceTo(at);
            action();
        }
    }
}

TEST_F(OverlaysTest, AHidingDueAfterTheOverlaysAreGoneDoesNothing) {
    overlays_->showMessageThenHide(QStringLiteral("a"), 1.0);
    // The hiding is still in the clock when its overlays go away, so the task must cope with that
    // when it runs.
    overlays_.reset();
    clock_.advanceTo(2.0);
    // Zero shows that the task really ran and was not just left waiting.
    EXPECT_EQ(clock_.pendingCount(), 0u);
}

TEST_F(OverlaysTest, MessagesOffRemoveTheMessageInsteadOfShowingIt) {
    overlays_->setStringAtMsgTextLayer(QStringLiteral("a"));
    ASSERT_TRUE(messageShown());
    Defaults::standard().setObject(false, QStringLiteral("IsShowMessage"));
    overlays_->setStringAtMsgTextLayer(QStringLiteral("b"));
    // The layer is gone, not merely hidden, and the root holds nothing.
    EXPECT_EQ(overlays_->foreMessageLayer(), nullptr);
    EXPECT_TRUE(root_->sublayers().empty());
}

TEST_F(OverlaysTest, TheFileNameKeepsItsLastNameAndItsVisibility) {
    overlays_->setStringAtFileNameLayer(QStringLiteral("Show.E01.mkv"));
    // Only the last extension is cut off, so the dot inside the name stays.
    EXPECT_EQ(overlays_->finalFileNameStringAtTitle(), QStringLiteral("Show.E01"));
    EXPECT_EQ(stacking(), QStringList({"Show.E01-", "Show.E01+"}));
    overlays_->setFileNameLayersHidden(true);
    overlays_->setStringAtFileNameLayer(QStringLiteral(" "));  // a resize redraws the name
    EXPECT_EQ(stacking(), QStringList({"Show.E01-", "Show.E01+"}));
    for (const auto& layer : root_->sublayers()) EXPECT_TRUE(layer->hidden);
    overlays_->setFileNameLayersHidden(false);
    overlays_->setStringAtFileNameLayer(QString());  // no movie: the pair hides
    for (const auto& layer : root_->sublayers()) EXPECT_TRUE(layer->hidden);
    // Hiding the name keeps both of its layers under the root, unlike a message when messages are
    // off.
    EXPECT_EQ(root_->sublayers().size(), 2u);
}

TEST_F(OverlaysTest, TheCountDownGoesWithItsLayer) {
    overlays_->displayCountDownNumber(QStringLiteral("5"));
    overlays_->displayCountDownNumber(QStringLiteral("4"));
    // The second number replaces the first in the one count-down layer.
    EXPECT_EQ(stacking(), QStringList({"4"}));
    overlays_->removeCountDownTextLayer();
    EXPECT_EQ(overlays_->countDownTextLayer(), nullptr);
    EXPECT_TRUE(root_->sublayers().empty());
}

TEST_F(OverlaysTest, TheLoadingIndicatorShowsOverTheWindowUntilStopped) {
    window_.resize(400, 300);
    // A child widget is visible only while its window is shown. Showing the window first makes the
    // next check prove that the indicator itself starts hidden.
    window_.show();
    auto* indicator = window_.findChild<QWidget*>(QStringLiteral("pi"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isVisible());
    overlays_->startLoadingPI();
    EXPECT_TRUE(indicator->isVisible());
    // geometry() is in the parent's coordinates, which is why it can be compared with the window's
    // own rect().
    EXPECT_EQ(indicator->geometry().center(), window_.rect().center());
    overlays_->stopLoadingPI();
    EXPECT_FALSE(indicator->isVisible());
}

}  // namespace
