// The notification centre: delivery by name and sender, removal, and observers
// that change the centre from inside a handler.
#include "platform/notification_center.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kDragged = QStringLiteral("MYDraggedFilePaths");
const QString kOther = QStringLiteral("MYRightMouseDown");

// One row of the delivery table. The observer is registered for kDragged in each row, so
// postedName decides whether the names match, and observedSender against postedSender decides the
// rest.
struct DeliveryCase {
    const char* name;
    const void* observedSender;  // nullptr: any sender
    QString postedName;
    const void* postedSender;
    bool delivered;
};

TEST(NotificationCenter, DeliversByNameAndSender) {
    // The two ints serve only as distinct addresses to stand for senders; their values are not
    // read.
    const int view = 0, window = 0;
    const std::vector<DeliveryCase> cases = {
        {"anySender", nullptr, kDragged, &view, true},
        {"anySenderNoSender", nullptr, kDragged, nullptr, true},
        {"sameSender", &view, kDragged, &view, true},
        {"otherSender", &view, kDragged, &window, false},
        {"noSenderPosted", &view, kDragged, nullptr, false},
        {"otherName", nullptr, kOther, &view, false},
    };
    for (const DeliveryCase& c : cases) {
        // A new centre per row keeps an earlier row's observer, whose lambda refers to a seen that
        // no longer exists, from being called.
        NotificationCenter center;
        std::vector<Notification> seen;
        center.addObserver(&seen, kDragged, c.observedSender, [&](const Notification& n) { seen.push_back(n); });
        center.post(c.postedName, c.postedSender, {{QStringLiteral("paths"), QStringList{QStringLiteral("/a")}}});
        // This has to be an ASSERT: front() below on an empty vector would be undefined behaviour.
        ASSERT_EQ(seen.size(), c.delivered ? 1u : 0u) << c.name;
        if (c.delivered) {
            EXPECT_EQ(seen.front().sender, c.postedSender) << c.name;
            EXPECT_EQ(seen.front().userInfo.value(QStringLiteral("paths")).toStringList(),
                      QStringList{QStringLiteral("/a")}) << c.name;
        }
    }
}

TEST(NotificationCenter, RemovedObserversHearNothing) {
    NotificationCenter center;
    int a = 0, b = 0;
    int heardA = 0, heardB = 0;
    center.addObserver(&a, kDragged, nullptr, [&](const Notification&) { ++heardA; });
    center.addObserver(&a, kOther, nullptr, [&](const Notification&) { ++heardA; });
    const int token = center.addObserver(&b, kDragged, nullptr, [&](const Notification&) { ++heardB; });
    // One call by observer address must drop both registrations made with &a, the one for kDragged
    // and the one for kOther, while b keeps its own.
    center.removeObserver(&a);
    center.post(kDragged);
    center.post(kOther);
    EXPECT_EQ(heardA, 0);
    EXPECT_EQ(heardB, 1);
    center.removeObserverToken(token);
    center.post(kDragged);
    EXPECT_EQ(heardB, 1);
}

TEST(NotificationCenter, AHandlerMayAddAndRemoveObservers) {
    NotificationCenter center;
    int first = 0, added = 0;
    int heardAdded = 0;
    center.addObserver(&first, kDragged, nullptr, [&](const Notification&) {
        // The handler removes its own registration and then still uses its captures, so the centre
        // must keep the running function alive until it returns.
        center.removeObserver(&first);
        center.addObserver(&added, kDragged, nullptr, [&](const Notification&) { ++heardAdded; });
    });
    center.post(kDragged);
    EXPECT_EQ(heardAdded, 0);  // joined after this post began
    center.post(kDragged);
    EXPECT_EQ(heardAdded, 1);
}

// An observer that goes away while a post is under way (its owner is destroyed
// by an earlier handler) must not be called with a dangling this.
TEST(NotificationCenter, AnObserverRemovedDuringAPostIsNotCalled) {
    NotificationCenter center;
    int closer = 0, closed = 0;
    bool closedHeard = false;
    // The closer is registered before the observer it removes, and the test depends on handlers
    // running in that order. The other way round, closedHeard would be set before the removal.
    center.addObserver(&closer, kDragged, nullptr, [&](const Notification&) { center.removeObserver(&closed); });
    center.addObserver(&closed, kDragged, nullptr, [&](const Notification&) { closedHeard = true; });
    center.post(kDragged);
    EXPECT_FALSE(closedHeard);
}

}  // namespace
