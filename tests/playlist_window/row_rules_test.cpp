// What a playlist row shows and where the cell draws it: the row contents and
// the row cache, the shortening of long names, the boxes and the played bar.
#include "playlist/playlist_row_content.h"
#include "playlist/playlist_row_layout.h"

#include <gtest/gtest.h>

namespace {

// Follows a playlist row from the model to its drawing. The model and a set of sources go into the
// field builder, which returns the row's texts and stores them in a cache; the layout then turns
// those fields, a frame and text measures into boxes, labels and colours. The same cache has to be
// passed again for a reused row to be found in it. Lookups of captions are answered from memory
// and counted, which shows whether a row was built or taken from the cache. Characters have fixed
// widths, so the expected coordinates can be worked out by hand.
PlaylistModel modelOf(const QStringList& paths, const QStringList& sizes) {
    PlaylistModel model;
    model.plist1.cleanAndAllocPlayBeforeRestoring();
    for (const QString& path : paths) model.plist1.append(QUrl::fromLocalFile(path), EntryRecord{});
    model.plist1.setPlaySize(sizes);
    return model;
}

// The lookup captures this object by reference, so it must live as long as the sources made from
// it.
struct Finder {
    int queries = 0;
    QMap<QString, QList<CaptionCandidate>> byType;  // results for every movie
};

// The sources see later changes to the model, which the marker test relies on when it marks an
// entry done after building them. The defaults are no live play fraction and no reuse of the
// cache.
FileRowSources sourcesFor(const PlaylistModel& model, Finder& finder) {
    FileRowSources sources{model, kNoPlayPercentage, false, {}, {}, {}};
    sources.captionFiles = [&finder](const QUrl&, const QString& type) {
        ++finder.queries;
        return finder.byType.value(type);
    };
    sources.captionLabel = [](const QString& type, const QString& pType) {
        // Captions whose code starts with "b" get a "#", so the disc test can tell them by their
        // label.
        return (pType.startsWith(u'b') ? QStringLiteral("#") : QString()) + type.toUpper();
    };
    return sources;
}

// Text measures of fixed widths, so that the layout's numbers can be checked.
constexpr double kCharWidth = 7.0;
constexpr double kBoxCharWidth = 5.0;
// A name character is 7 wide and a box character 5, so "MKV" in a box measures 15 and its box,
// with 8 added, 23.
RowTextMeasure fixedMeasure() {
    return RowTextMeasure{[](const QString& s) { return kCharWidth * s.size(); },
                          [](const QString& s) { return kBoxCharWidth * s.size(); }};
}

// The frame starts at y 76 instead of 0, so a layout that ignored the row's offset would be
// noticed.
const QRectF kFrame(0, 76, 400, 38);

TEST(PlaylistRows, MarkerShowsUntilTheEntryIsDoneAndGoesOnTheNextRefresh) {
    PlaylistModel model = modelOf({"/tv/Show.S01E01.mkv", "/tv/Show.S01E02.mkv"}, {"1:00", "1:00"});
    Finder finder;
    QVariantMap cache;
    FileRowSources sources = sourcesFor(model, finder);
    // This call also fills the cache while the entry is not done, so the reuse below meets a row
    // stored with the old state.
    EXPECT_EQ(fileRowFields(sources, 0, false, cache)->myFileName, QStringLiteral("●Show.S01E01"));

    model.plist1.setDoneAt(0, true);
    // Served from the cache (the movie timer's refresh) or built in full, the marker is gone.
    sources.reuse = true;
    EXPECT_EQ(fileRowFields(sources, 0, false, cache)->myFileName, QStringLiteral("Show.S01E01"));
    sources.reuse = false;
    EXPECT_EQ(fileRowFields(sources, 0, false, cache)->myFileName, QStringLiteral("Show.S01E01"));

    const RowDrawing done = layoutPlaylistRow(*fileRowFields(sources, 0, false, cache), kFrame, fixedMeasure());
    EXPECT_FALSE(done.marker);
    const RowDrawing open = layoutPlaylistRow(*fileRowFields(sources, 1, false, cache), kFrame, fixedMeasure());
    ASSERT_TRUE(open.marker);
    EXPECT_EQ(open.marker->rect, QRectF(2, 78, 8, 17));
    EXPECT_EQ(open.label->text, QStringLiteral("Show.S01E02"));
    // The label starts 10 points after the marker and is narrowed to 400 - 12 = 388, which keeps
    // its right edge on the frame's.
    EXPECT_EQ(open.label->rect, QRectF(12, 78, 388, 17));
}

TEST(PlaylistRows, RowsOutsideThePlaylistAreNotFilled) {
    PlaylistModel model = modelOf({"/tv/a.mkv"}, {"1:00"});
    Finder finder;
    QVariantMap cache;
    // With one entry, row 1 is the first invalid row. It gives no value, as does a negative row,
    // so callers have to check before reading the fields.
    EXPECT_FALSE(fileRowFields(sourcesFor(model, finder), 1, false, cache));
    EXPECT_FALSE(fileRowFields(sourcesFor(model, finder), -1, false, cache));
    EXPECT_FALSE(groupRowFields(model.groups, 0, false));
}

TEST(PlaylistRows, LongNamesKeepTheirBeginningAnEllipsisAndTheirEnd) {
    const QString name = QStringLiteral("A.Very.Long.Series.Name.With.Many.Words.S01E07.1080p.WEB-x264");  // 62
    // Makes sure the name really is too long; otherwise the shortening would not be exercised.
    ASSERT_GT(kCharWidth * name.size(), kLongestRowTextWidth);
    PlaylistCellFields cell;
    cell.myFileMode = kFileRowMode;
    cell.myFileName = name;
    const RowDrawing file = layoutPlaylistRow(cell, kFrame, fixedMeasure());
    // (int)(286 / 7) - 14 = 26 first characters, "…", the last 11.
    EXPECT_EQ(file.label->text, name.left(26) + QStringLiteral("…") + name.right(11));

    PlaylistCellFields group;
    group.myFileMode = kGroupRowMode;
    group.myFileTitle = name;
    // Titles: 40 - 17 first characters and the last 14.
    EXPECT_EQ(layoutPlaylistRow(group, kFrame, fixedMeasure()).label->text,
              name.left(23) + QStringLiteral("…") + name.right(14));

    // 40 characters are exactly 280 points wide: shown whole.
    cell.myFileName = name.left(40);
    EXPECT_EQ(layoutPlaylistRow(cell, kFrame, fixedMeasure()).label->text, name.left(40));
}

TEST(PlaylistRows, VanishedFileHasNoSizeBoxAndItsTypeBoxStartsTheLine) {
    // A single space as the size stands for a file that has vanished.
    PlaylistModel model = modelOf({"/tv/gone.mkv", "/tv/here.mkv"}, {" ", "1:40"});
    // The entry has a position of 30 seconds, but without a length no fraction can be formed, so
    // the played bar must be missing too.
    model.plist1.setRecordAt(0, EntryRecord{30.0, kNoAudioTrack, {}, {}, false});
    Finder finder;
    QVariantMap cache;
    model.current.indexPlay = 1;
    const PlaylistCellFields gone = *fileRowFields(sourcesFor(model, finder), 0, false, cache);
    EXPECT_FALSE(gone.myFileSize);
    EXPECT_FALSE(gone.myFileQuater);
    const RowDrawing drawing = layoutPlaylistRow(gone, kFrame, fixedMeasure());
    ASSERT_EQ(drawing.boxes.size(), 1u);
    EXPECT_EQ(drawing.boxes[0].text, QStringLiteral("MKV"));
    // The type box starts at x 12, where the size box would otherwise be.
    EXPECT_EQ(drawing.boxes[0].rect, QRectF(12, 76 + 21, 3 * kBoxCharWidth + 8, 13));
    EXPECT_FALSE(drawing.boxes[0].bar);
    // The cache keeps the space, so a reused row can still tell that the file has no size.
    EXPECT_EQ(cache.value(QStringLiteral("0")).toMap().value(QStringLiteral("Size")), QStringLiteral(" "));
}

// An empty width means that no bar is drawn at all, not a bar of width zero.
struct BarCase {
    double position;  // of a 100-second entry
    std::optional<double> barWidth;
};

class PlayedBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(PlayedBar, WidthFollowsTheFraction) {
    PlaylistModel model = modelOf({"/tv/a.mkv", "/tv/b.mkv"}, {"1:40", "1:40"});
    model.plist1.setRecordAt(0, EntryRecord{GetParam().position, kNoAudioTrack, {}, {}, false});
    // Makes the other row current, so the fraction comes from the stored position and the length
    // "1:40", not from the timer.
    model.current.indexPlay = 1;
    Finder finder;
    QVariantMap cache;
    const RowDrawing drawing = layoutPlaylistRow(*fileRowFields(sourcesFor(model, finder), 0, false, cache),
                                                 kFrame, fixedMeasure());
    ASSERT_GE(drawing.boxes.size(), 2u);
    const RowBox& size = drawing.boxes[0];
    EXPECT_EQ(size.text, QStringLiteral("1:40"));
    // The size box has a fixed width of 50, although four characters would need just 4 * 5 + 8 =
    // 28. Its bar is clipped to the inside, one point in from each edge.
    EXPECT_EQ(size.rect, QRectF(12, 97, 50, 13));
    EXPECT_EQ(size.barClip, QRectF(13, 98, 48, 11));
    EXPECT_EQ(size.barColor, row_colors::otherPlayedBar);
    ASSERT_EQ(size.bar.has_value(), GetParam().barWidth.has_value());
    if (size.bar) {
        EXPECT_DOUBLE_EQ(size.bar->width(), *GetParam().barWidth);
        EXPECT_EQ(size.bar->topLeft(), QPointF(13, 98));
    }
    // The type box follows the size box at x + 65.
    EXPECT_EQ(drawing.boxes[1].rect.x(), 65);
}

// The width is the fraction times 50, less 2 for the edges. Half gives 25 - 2 = 23 and the full
// length 48. At 4 seconds 0.04 * 50 - 2 is 0 and at 3 it is negative, so neither has a bar.
INSTANTIATE_TEST_SUITE_P(Fractions, PlayedBar,
                         ::testing::Values(BarCase{50.0, 23.0}, BarCase{4.0, std::nullopt},
                                           BarCase{3.0, std::nullopt}, BarCase{0.0, std::nullopt},
                                           BarCase{100.0, 48.0}));

TEST(PlaylistRows, CurrentEntryShowsTheTimersFractionAndIsFramed) {
    PlaylistModel model = modelOf({"/tv/a.mkv", "/tv/b.mkv"}, {"1:40", "1:40"});
    model.current.indexPlay = 0;
    Finder finder;
    QVariantMap cache;
    FileRowSources sources = sourcesFor(model, finder);
    // The stored position is 0, so the 0.75 seen in the row can come only from the timer.
    sources.currentPlayPercentage = 0.75;
    const PlaylistCellFields cell = *fileRowFields(sources, 0, true, cache);
    EXPECT_EQ(cell.myFilePlay, kPlayMark);
    EXPECT_EQ(cell.myFileQuater, QStringLiteral("0.75"));
    EXPECT_TRUE(cell.myFileIsSelected);
    // The playing row's labels come from the loaded captions, not from the disk.
    EXPECT_EQ(finder.queries, 0);
    // The live fraction is not cached; a blank is stored in its place, as it would be outdated by
    // the next refresh.
    EXPECT_EQ(cache.value(QStringLiteral("0")).toMap().value(QStringLiteral("Perc")), QStringLiteral(" "));

    const RowDrawing drawing = layoutPlaylistRow(cell, kFrame, fixedMeasure());
    EXPECT_EQ(drawing.currentRowFrame, QRectF(0, 76, 401, 38));
    EXPECT_EQ(drawing.boxes[0].barColor, row_colors::currentPlayedBar);
    // 0.75 * 50 - 2 = 35.5.
    EXPECT_DOUBLE_EQ(drawing.boxes[0].bar->width(), 0.75 * 50 - 2);
    EXPECT_EQ(drawing.label->color, row_colors::selectedText);
    EXPECT_EQ(drawing.boxTextColor, row_colors::selectedBoxText);
}

TEST(PlaylistRows, BoxesFollowEachOtherThreePointsApart) {
    PlaylistModel model = modelOf({"/tv/a.mkv", "/tv/b.mkv"}, {"1:40", "1:40"});
    model.current.indexPlay = 1;
    Finder finder;
    finder.byType[QStringLiteral("smi")] = {{QUrl::fromLocalFile("/tv/a.smi"), QStringLiteral("v")}};
    // Three srt files compete for two places. The first two slots belong to smi and the last two
    // to srt, so the unused smi slot stays empty instead of being filled with an srt.
    finder.byType[QStringLiteral("srt")] = {{QUrl::fromLocalFile("/tv/a.en.srt"), QStringLiteral("v")},
                                            {QUrl::fromLocalFile("/tv/a.ko.srt"), QStringLiteral("v")},
                                            {QUrl::fromLocalFile("/tv/a.fr.srt"), QStringLiteral("v")}};
    QVariantMap cache;
    const PlaylistCellFields cell = *fileRowFields(sourcesFor(model, finder), 0, false, cache);
    EXPECT_EQ(cell.myFileSubs[0], QStringLiteral("SMI"));
    EXPECT_FALSE(cell.myFileSubs[1]);
    EXPECT_EQ(cell.myFileSubs[2], QStringLiteral("SRT"));
    EXPECT_EQ(cell.myFileSubs[3], QStringLiteral("SRT"));  // the third srt has no box
    const RowDrawing drawing = layoutPlaylistRow(cell, kFrame, fixedMeasure());
    ASSERT_EQ(drawing.boxes.size(), 5u);  // size, type, three captions
    // The type box comes first at 65. The boxes are 23 wide with a gap of 3, so the captions
    // follow at 91, 117 and 143.
    double x = 65;
    for (size_t i = 1; i < drawing.boxes.size(); ++i) {
        EXPECT_DOUBLE_EQ(drawing.boxes[i].rect.x(), x);
        EXPECT_DOUBLE_EQ(drawing.boxes[i].rect.width(), 3 * kBoxCharWidth + 8);
        x += drawing.boxes[i].rect.width() + 3;
    }
}

TEST(PlaylistRows, DiscStructureCaptionIsListedOnlyOnTheLongestStream) {
    // Streams of a Blu-ray copy; the longest is the first 1:30 (row 1).
    PlaylistModel model = modelOf({"/bd/BDMV/STREAM/00001.m2ts", "/bd/BDMV/STREAM/00002.m2ts",
                                   "/bd/BDMV/STREAM/00003.m2ts", "/bd/BDMV/STREAM/00004.m2ts"},
                                  {"0:45", "1:30", "1:30", "0:10"});
    // The longest length is held as text and compared with the sizes. Rows 1 and 2 both match it,
    // so the first match has to win.
    model.stringMaxPlaySize = QStringLiteral("1:30");
    // Row 3 is current, which keeps rows 0 to 2 on the lookup path that this test is about.
    model.current.indexPlay = 3;
    Finder finder;
    finder.byType[QStringLiteral("srt")] = {{QUrl::fromLocalFile("/where/Zembrix/bd/bd.srt"), QStringLiteral("b")}};
    QVariantMap cache;
    const FileRowSources sources = sourcesFor(model, finder);
    EXPECT_FALSE(fileRowFields(sources, 0, false, cache)->myFileSubs[2]);
    EXPECT_EQ(fileRowFields(sources, 1, false, cache)->myFileSubs[2], QStringLiteral("#SRT"));
    EXPECT_FALSE(fileRowFields(sources, 2, false, cache)->myFileSubs[2]);
    EXPECT_TRUE(isLongestStreamRow(model, 1));
    EXPECT_FALSE(isLongestStreamRow(model, 2));
}

TEST(PlaylistRows, ReuseServesTheCachedRowWithoutAskingTheDisk) {
    PlaylistModel model = modelOf({"/tv/a.mkv", "/tv/b.mkv"}, {"1:40", "1:40"});
    model.plist1.setRecordAt(1, EntryRecord{50.0, kNoAudioTrack, {}, {}, false});
    model.current.indexPlay = 0;
    Finder finder;
    finder.byType[QStringLiteral("srt")] = {{QUrl::fromLocalFile("/tv/b.srt"), QStringLiteral("v")}};
    QVariantMap cache;
    FileRowSources sources = sourcesFor(model, finder);
    const PlaylistCellFields full = *fileRowFields(sources, 1, false, cache);
    // The two types are smi and srt. The unchanged count further down shows that the reused row
    // asked for neither.
    EXPECT_EQ(finder.queries, 2);  // one query per caption type

    sources.reuse = true;
    EXPECT_EQ(*fileRowFields(sources, 1, false, cache), full);
    EXPECT_EQ(finder.queries, 2);

    // The current row from the cache shows the timer's live fraction.
    fileRowFields(sources, 0, false, cache);  // not cached yet: built in full
    // Changed after row 0 was cached, so the expected 0.3 must be read live.
    sources.currentPlayPercentage = 0.3;
    EXPECT_EQ(fileRowFields(sources, 0, false, cache)->myFileQuater, QStringLiteral("0.3"));
}

TEST(PlaylistRows, GroupRowsNameTheirKindAndMarkTheCurrentGroup) {
    GroupList groups;
    // With opened video files present, group 0 stands for those files and the next group is a
    // folder.
    groups.openedVideoFileURLs = {QUrl::fromLocalFile("/tv/a.mkv")};
    groups.openedListTitles = {QStringLiteral("a and 2 more"), QStringLiteral("Season 1")};
    groups.indexList = 1;
    const PlaylistCellFields files = *groupRowFields(groups, 0, true);
    EXPECT_EQ(files.myFileMode, kGroupRowMode);
    // The five leading spaces make room for the icon, which reaches to x 18 while the label starts
    // at x 5.
    EXPECT_EQ(files.myFileTitle, QStringLiteral("     a and 2 more"));
    EXPECT_EQ(files.myFileFolder, kFileGroupKind);
    EXPECT_FALSE(files.myFilePlay);
    const PlaylistCellFields folder = *groupRowFields(groups, 1, false);
    EXPECT_EQ(folder.myFileFolder, kFolderGroupKind);
    EXPECT_EQ(folder.myFilePlay, kPlayMark);

    const QRectF frame(0, 18, 300, 18);
    const RowDrawing fileRow = layoutPlaylistRow(files, frame, fixedMeasure());
    EXPECT_EQ(fileRow.icon->image, QStringLiteral(":/images/file.svg"));
    EXPECT_EQ(fileRow.icon->rect, QRectF(2, 19, 16, 16));
    EXPECT_EQ(fileRow.label->rect, QRectF(5, 20, 300, 17));
    EXPECT_EQ(fileRow.label->color, row_colors::selectedText);
    const RowDrawing folderRow = layoutPlaylistRow(folder, frame, fixedMeasure());
    EXPECT_EQ(folderRow.icon->image, QStringLiteral(":/images/folderalt.svg"));
    EXPECT_EQ(folderRow.icon->rect, QRectF(2, 18, 16, 16));
    // The folder group is current but not selected, so it gets the colour of the current group.
    // The file group above is selected and gets the colour of the selection.
    EXPECT_EQ(folderRow.label->color, row_colors::currentGroupTitle);
    EXPECT_FALSE(folderRow.currentRowFrame);  // only file rows are framed

    // Group 1 is now selected without being current, which gives it a different folder icon.
    groups.indexList = 0;
    EXPECT_EQ(layoutPlaylistRow(*groupRowFields(groups, 1, true), frame, fixedMeasure()).icon->image,
              QStringLiteral(":/images/folderbk.svg"));
}

}  // namespace
