/*
 * Tests for the list of recently opened paths, both as it grows with each opening and as it is
 * read back from stored values that may have the wrong type or shape.
 */
#include "playlist/recent_opened.h"

#include <gtest/gtest.h>

namespace {

// Three paths more than the bound are added, so 0, 1 and 2 fall off the end and 3 becomes the
// oldest.
TEST(RecentOpened, NewestFirstEachOnceWithinItsBound) {
    QStringList list;
    for (int i = 0; i < kMaxRecentOpened + 3; ++i) list = recentOpenedWith(list, QStringLiteral("/m/%1.mkv").arg(i));
    ASSERT_EQ(list.size(), kMaxRecentOpened);
    EXPECT_EQ(list.first(), QStringLiteral("/m/%1.mkv").arg(kMaxRecentOpened + 2));
    EXPECT_EQ(list.last(), QStringLiteral("/m/3.mkv"));
    list = recentOpenedWith(list, QStringLiteral("/m/5.mkv"));  // opened again: moves to the top
    EXPECT_EQ(list.first(), QStringLiteral("/m/5.mkv"));
    EXPECT_EQ(list.count(QStringLiteral("/m/5.mkv")), 1);
    EXPECT_EQ(list.size(), kMaxRecentOpened);
}

// A bare string in place of a list yields nothing, and a path of 5001 characters is dropped.
TEST(RecentOpened, OnlyAbsolutePathsComeBackFromTheStore) {
    QVariantList stored{QStringLiteral("/m/a.mkv"), QStringLiteral("relative.mkv"), 42, QStringLiteral("/m/a.mkv"),
                        QStringLiteral("/m/Show"), QString(), QString(5000, u'a').prepend(u'/')};
    EXPECT_EQ(recentOpenedFromStore(stored), (QStringList{"/m/a.mkv", "/m/Show"}));
    EXPECT_TRUE(recentOpenedFromStore(QStringLiteral("/m/a.mkv")).isEmpty());
    QVariantList many;
    for (int i = 0; i < 50; ++i) many.append(QStringLiteral("/m/%1").arg(i));
    EXPECT_EQ(recentOpenedFromStore(many).size(), kMaxRecentOpened);
}

}  // namespace
