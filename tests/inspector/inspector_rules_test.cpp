// The inspector's texts and sizes as tables: frame-rate marks, bit rate,
// the video line, sound-track descriptions with their languages, the height
// the sound list needs, the stored row's fallback, the name line and the
// statistics line.
#include "controller/inspector_rules.h"
#include "controller/iso639_codes.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// A double mark means that tbr is twice the frame rate (29.970 against 59.940), a single mark that
// it differs in another way (23.976 against 24.0). Equal rates get no mark.
TEST(InspectorRules, FrameRateMarksTheFieldRate) {
    const struct {
        double fps, tbr;
        const char* shown;
    } rows[] = {
        {30000.0 / 1001.0, 60000.0 / 1001.0, "29.970\""},  // field rate twice the frame rate
        {25.0, 25.0, "25.000"},
        {23.976, 24.0, "23.976'"},  // differs, but not by exactly two
        {0.0, 29.97, "29.970"},     // no frame rate: the stream's tbr stands alone
    };
    for (const auto& row : rows)
        EXPECT_EQ(frameRateText(row.fps, row.tbr), QString::fromUtf8(row.shown)) << row.fps << " " << row.tbr;
}

// Takes bytes and seconds and gives decimal megabits: 700,000,000 * 8 / 7200 is about 777,778 bits
// per second, shown as 0.778.
TEST(InspectorRules, BitRateInMegabitsPerSecond) {
    EXPECT_EQ(bitRateText(700'000'000, 7200.0), QStringLiteral("0.778 Mbps"));
    EXPECT_EQ(bitRateText(1'000'000, 8.0), QStringLiteral("1.000 Mbps"));
    EXPECT_EQ(bitRateText(1'000'000, 0.0), QStringLiteral("0.000 Mbps"));  // no duration: no infinite rate
}

TEST(InspectorRules, VideoLineIsShortenedAroundAnEllipsis) {
    const QVariantMap plain{{"codecname", "H264"}, {"width", 1920}, {"height", 1080}, {"pixelformat", "YUV420P"}};
    EXPECT_EQ(videoFormatText(plain), QStringLiteral("H264, 1920 x 1080, YUV420P"));
    const QVariantMap longer{{"codecname", "A_VERY_LONG_CODEC_NAME_INDEED"}, {"width", 1920}, {"height", 1080},
                             {"pixelformat", "YUV444P10LE_EXTRA"}};
    const QString line = videoFormatText(longer);
    // The full line has 61 characters, over the limit of 47, so 33 of its start, the ellipsis and
    // 11 of its end remain, 45 in all.
    EXPECT_EQ(line.size(), 33 + 1 + 11);
    EXPECT_EQ(line, QStringLiteral("A_VERY_LONG_CODEC_NAME_INDEED, 19\u2026P10LE_EXTRA"));
    EXPECT_EQ(shortenedInMiddle(QString(47, QLatin1Char('x')), 47, 33, 11).size(), 47);  // at the limit: unchanged
}

// The language is the last part of the description. Two- and three-letter codes both lead to a
// name; a code without one leaves the text ending at the sample rate, with no trailing comma.
TEST(InspectorRules, SoundTrackNamesItsLanguage) {
    const ISO639Tables tables = setupISO639Code();
    const QVariantMap base{{"codecname", "AAC"}, {"channel", "Stereo"}, {"sampleformat", "FLTP"}, {"samplerate", 48000}};
    const struct {
        const char* code;
        const char* shown;
    } rows[] = {
        {"ger", "AAC, Stereo, FLTP, 48.0 kHz, German"},  // bibliographic code
        {"deu", "AAC, Stereo, FLTP, 48.0 kHz, German"},
        {"KO", "AAC, Stereo, FLTP, 48.0 kHz, Korean"},  // two letters, any case
        {"und", "AAC, Stereo, FLTP, 48.0 kHz"},         // undetermined adds nothing
        {"xyz", "AAC, Stereo, FLTP, 48.0 kHz"},         // not in the tables
    };
    for (const auto& row : rows) {
        QVariantMap track = base;
        track.insert(QStringLiteral("language"), QString::fromLatin1(row.code));
        EXPECT_EQ(formatStringOfAudioTrack(track, tables), QString::fromUtf8(row.shown)) << row.code;
    }
    // The text of 55 characters is brought down to 45.
    EXPECT_EQ(shortenedSoundTrackText(QStringLiteral("AAC, 5.1 ch, FLTP, 48.0 kHz, Central Khmer, extra words")).size(),
              45);
}

// A title follows the language after a dash, or takes the language's place after the comma when
// there is none. An empty title leaves no dash behind. Space at both ends is trimmed, and a line
// break inside becomes a single space.
TEST(InspectorRules, SoundTrackShowsTheFilesTitleBesideItsLanguage) {
    const ISO639Tables tables = setupISO639Code();
    const QVariantMap base{{"codecname", "AAC"}, {"channel", "Stereo"}, {"sampleformat", "FLTP"}, {"samplerate", 48000}};
    const struct {
        const char* code;
        const char* title;
        const char* shown;
    } rows[] = {
        {"eng", "Commentary", "AAC, Stereo, FLTP, 48.0 kHz, English \u2014 Commentary"},
        {"und", "Commentary", "AAC, Stereo, FLTP, 48.0 kHz, Commentary"},
        {"eng", "", "AAC, Stereo, FLTP, 48.0 kHz, English"},
        {"eng", "  Director's\ncut\t ", "AAC, Stereo, FLTP, 48.0 kHz, English \u2014 Director's cut"},
    };
    for (const auto& row : rows) {
        QVariantMap track = base;
        track.insert(QStringLiteral("language"), QString::fromLatin1(row.code));
        track.insert(QStringLiteral("title"), QString::fromUtf8(row.title));
        EXPECT_EQ(formatStringOfAudioTrack(track, tables), QString::fromUtf8(row.shown)) << row.title;
    }
    // Long titles are limited as well: 500 characters go in and 120 come out.
    EXPECT_EQ(readableTrackTitle(QString(500, QLatin1Char('t'))).size(), 120);
}

// The map itself orders its keys as text, 1, 10, 2, so the function has to sort them by value. A
// map without sound tracks gives an empty list.
TEST(InspectorRules, AudioKeysInStreamOrder) {
    const QVariantMap tracks{{"audiotrack", QVariantMap{{"10", QVariantMap{}}, {"2", QVariantMap{}}, {"1", QVariantMap{}}}}};
    EXPECT_EQ(sortedAudioTrackKeys(tracks), (QStringList{"1", "2", "10"}));  // numeric, not text order
    EXPECT_TRUE(sortedAudioTrackKeys(QVariantMap{}).isEmpty());
}

// The first row is already part of the 147, so five tracks need 147 + 4 * 16 = 211. No track needs
// as much as one, because a line of text takes the place of the row.
TEST(InspectorRules, SoundListHeightGrowsSixteenPointsPerTrack) {
    const struct {
        int tracks, height;
    } rows[] = {{0, 147}, {1, 147}, {2, 163}, {3, 179}, {5, 211}};
    for (const auto& row : rows) EXPECT_EQ(soundListContentHeight(row.tracks), row.height) << row.tracks;
}

// A stored row is valid from 0 up to, but not including, the number of rows, so row 2 of 2 is
// already out of range. In that case row 0 is chosen and storeFirst tells the caller to store it;
// a valid row is left as it was stored.
TEST(InspectorRules, StoredRowBeyondTheLastFallsBackToTheFirst) {
    const struct {
        int stored, rows, chosen;
        bool storeFirst;
    } table[] = {
        {-100, 3, 0, true},  // none chosen yet
        {2, 3, 2, false},    // restored
        {5, 2, 0, true},     // beyond the last row
        {2, 2, 0, true},
        {0, 2, 0, false},
    };
    for (const auto& row : table) {
        const SoundRowChoice choice = soundRowForStoredIndex(row.stored, row.rows);
        EXPECT_EQ(choice.row, row.chosen) << row.stored;
        EXPECT_EQ(choice.storeFirst, row.storeFirst) << row.stored;
    }
}

TEST(InspectorRules, NameLineDropsTheExtensionAndShortensWideNames) {
    // The caller supplies the text measure, so the widths here are exact and do not depend on a
    // font.
    const auto tenPointsEach = [](const QString& text) { return 10.0 * text.size(); };
    EXPECT_EQ(inspectorNameText(QStringLiteral("Episode 01.mkv"), tenPointsEach), QStringLiteral("Episode 01"));
    // 40 characters of 10 points: 33 fit, so 33 - 23 = 10 of the start and 18 of the end.
    const QString wide = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd.mp4");
    EXPECT_EQ(inspectorNameText(wide, tenPointsEach), QStringLiteral("ABCDEFGHIJ\u2026WXYZ0123456789abcd"));
    // Characters so wide that fewer than 23 fit: the start is given up, never negative.
    const auto wideGlyphs = [](const QString& text) { return 30.0 * text.size(); };
    // At 30 points 11 characters fit, and 11 - 23 is below zero, so nothing of the start remains.
    // The 18 of the end are kept even though they are wider than the line.
    EXPECT_EQ(inspectorNameText(wide, wideGlyphs), QStringLiteral("\u2026WXYZ0123456789abcd"));
}

// Distances are held in seconds and shown in whole milliseconds, the mean before the maximum:
// 0.0042 becomes 4 and 0.021 becomes 21.
TEST(InspectorRules, StatisticsLine) {
    PlaybackStatistics::Figures figures;
    figures.presented = 412;
    figures.droppedLate = 3;
    figures.meanDistanceSec = 0.0042;
    figures.maxDistanceSec = 0.021;
    EXPECT_EQ(statisticsText(figures), QStringLiteral("412 shown \u00b7 3 late \u00b7 A/V 4/21 ms"));
    // The gaps part appears once silent callbacks have been counted; without them the text ends at
    // the milliseconds, as above.
    figures.silentCallbacksWhileAudioDue = 2;
    EXPECT_TRUE(statisticsText(figures).endsWith(QStringLiteral(" \u00b7 2 gaps")));
}

}  // namespace
