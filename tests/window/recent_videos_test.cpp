// The recent videos the empty window offers, read from the desktop's list.
#include "window/recent_videos.h"

#include <gtest/gtest.h>

namespace {

// Builds one entry that names a single application. The arguments go in unescaped, so an
// ampersand, quote or angle bracket in them would break the XML. The bookmark: prefix is declared
// only on the root that xbel() adds, so an entry must be wrapped there before it is parsed.
QByteArray bookmark(const char* href, const char* modified, const char* application) {
    return QByteArray("<bookmark href=\"") + href + "\" modified=\"" + modified +
           "\"><info><metadata owner=\"http://freedesktop.org\"><bookmark:applications>"
           "<bookmark:application name=\"" + application + "\" exec=\"x\"/></bookmark:applications>"
           "</metadata></info></bookmark>";
}

QByteArray xbel(const QByteArray& bookmarks) {
    return "<?xml version=\"1.0\"?><xbel version=\"1.0\" "
           "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">" + bookmarks + "</xbel>";
}

TEST(RecentVideos, OursNewestFirstLocalOnlyAndBounded) {
    // The entries are neither sorted nor all eligible. The June one belongs to another application
    // and the 2 May one is not a local file, yet both are newer than the expected winner, so a
    // missing filter would put the wrong entry first.
    const QByteArray list = xbel(bookmark("file:///v/old.mp4", "2026-01-01T10:00:00Z", "Zembrix") +
                                 bookmark("file:///v/other.mp4", "2026-06-01T10:00:00Z", "Totem") +
                                 bookmark("file:///v/new.mkv", "2026-05-01T10:00:00Z", "Zembrix") +
                                 bookmark("https://x/y.mp4", "2026-05-02T10:00:00Z", "Zembrix"));
    const QList<QUrl> videos = recentVideosFromXbel(list);
    ASSERT_EQ(videos.size(), 2);
    EXPECT_EQ(videos[0], QUrl("file:///v/new.mkv"));
    EXPECT_EQ(videos[1], QUrl("file:///v/old.mp4"));
    // Two entries qualify here, so the second argument is what cuts the result to one.
    EXPECT_EQ(recentVideosFromXbel(list, 1).size(), 1);
}

TEST(RecentVideos, BrokenOrEmptyListsGiveWhatWasRead) {
    EXPECT_TRUE(recentVideosFromXbel({}).isEmpty());
    EXPECT_TRUE(recentVideosFromXbel("not xml at all").isEmpty());
    const QByteArray cut = xbel(bookmark("file:///v/a.mp4", "2026-01-01T10:00:00Z", "Zembrix")).left(400);
    const QByteArray whole = xbel(bookmark("file:///v/a.mp4", "2026-01-01T10:00:00Z", "Zembrix"));
    EXPECT_EQ(recentVideosFromXbel(whole).size(), 1);
    EXPECT_LE(recentVideosFromXbel(cut).size(), 1);  // no crash, nothing invented
}

}  // namespace
