/*
 * Tests for the in-memory playlist: parallel arrays holding one value per entry, a current entry
 * that is copied out of them and stored back, and URL lists kept unique by path. The file names
 * are only labels, since nothing here creates them on disk.
 */
#include "playlist/playlist_model.h"

#include <gtest/gtest.h>

namespace {

QUrl url(const char* name) { return QUrl::fromLocalFile(QStringLiteral("/m/") + QString::fromUtf8(name)); }

// playSize is left out because the test fills it separately through setPlaySize.
void expectInStep(const PlayListArrays& a) {
    const qsizetype n = a.count();
    EXPECT_EQ(a.playTime().size(), n);
    EXPECT_EQ(a.playAudio().size(), n);
    EXPECT_EQ(a.playSubtitle().size(), n);
    EXPECT_EQ(a.playDelay().size(), n);
    EXPECT_EQ(a.playDone().size(), n);
}

// Traces a, b, c with sizes 1:00, 2:00, 3:00: move(0, 2) gives b, c, a, and removeAt(0) then
// leaves c, a with 3:00, 1:00.
TEST(PlayListArrays, EveryChangeKeepsTheArraysInStep) {
    PlayListArrays a;
    EXPECT_FALSE(a.exists());
    a.cleanAndAllocPlayBeforeRestoring();
    EXPECT_TRUE(a.exists());
    EntryRecord r1;
    r1.time = 1.0;
    EntryRecord r2;
    r2.time = 2.0;
    r2.done = true;
    a.append(url("a.mkv"), r1);
    a.append(url("c.mkv"), {});
    a.insert(1, url("b.mkv"), r2);
    a.setPlaySize({"1:00", "2:00", "3:00"});
    expectInStep(a);
    EXPECT_EQ(a.recordAt(1), r2);
    a.move(0, 2);
    expectInStep(a);
    EXPECT_EQ(a.playList().at(2), url("a.mkv"));
    EXPECT_EQ(a.playSize().at(2), "1:00");
    EXPECT_DOUBLE_EQ(a.playTime().at(2), 1.0);
    a.removeAt(0);
    expectInStep(a);
    EXPECT_EQ(a.playSize(), QStringList({"3:00", "1:00"}));
    EXPECT_EQ(a.indexOf(url("a.mkv")), 1);
    a.cleanAndAllocPlayBeforeRestoring();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(a.playSize().isEmpty());
}

// current is a copy: the new time of 30.0 reaches the arrays only through storeCurrentEntryAt.
TEST(PlaylistModel, CurrentEntryFollowsTheArrays) {
    PlaylistModel model;
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    EntryRecord stored;
    stored.time = 12.5;
    stored.audio = 2;
    stored.subtitle = {QStringLiteral("x")};
    stored.delay = {{QStringLiteral("x"), 500}};
    model.plist1.append(url("a.mkv"), {});
    model.plist1.append(url("b.mkv"), stored);
    model.takeCurrentEntryAt(1);
    EXPECT_EQ(model.current.indexPlay, 1);
    EXPECT_EQ(model.current.reOpenURL, url("b.mkv"));
    EXPECT_EQ(model.current.record(), stored);
    model.current.reOpenCTimeSec = 30.0;
    model.storeCurrentEntryAt(1);
    EXPECT_DOUBLE_EQ(model.plist1.playTime().at(1), 30.0);
}

// Case counts, so A.mkv and a.mkv are two entries; a refused duplicate leaves the list unchanged.
TEST(PathMembership, ComparesExactPaths) {
    QList<QUrl> urls = {url("A.mkv")};
    EXPECT_TRUE(thisURLsHaveURL(urls, url("A.mkv")));
    EXPECT_FALSE(thisURLsHaveURL(urls, url("a.mkv")));
    EXPECT_FALSE(appendUniqueByPath(urls, url("A.mkv")));
    EXPECT_TRUE(appendUniqueByPath(urls, url("a.mkv")));
    EXPECT_EQ(urls.size(), 2);
}

}  // namespace
