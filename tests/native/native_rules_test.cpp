// Native mode's rules as tables: its containers, the sound formats named in
// its alerts, the count-down numbers, the alert texts, the loading status
// that ends once, and the rates a back end may really set.
#include "controller/native_loading_status.h"
#include "controller/native_rules.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// Checks Native mode's plain decision functions against rows of inputs and expected results, with
// no player or window involved. The sound rows are built as a nested map: "audiotrack" holds one
// entry per stream number, and that entry holds the codec under "codecname", the shape the format
// lister reads. Other tables cover extensions, count-down numbers, alert texts and rates. The last
// test drives a loading status object through its states and counts how often its callback runs.
QVariantMap audioTracks(std::initializer_list<std::pair<const char*, const char*>> keyAndCodec) {
    QVariantMap audio;
    for (const auto& [key, codec] : keyAndCodec)
        audio.insert(QString::fromLatin1(key), QVariantMap{{"codecname", QString::fromLatin1(codec)}});
    return {{"audiotrack", audio}};
}

TEST(NativeRules, TakesItsFiveContainersInAnyCase) {
    // Whole extensions are compared: "ts" is refused although "m2ts" is accepted, and the trailing
    // space in "mp4 " is not trimmed away.
    for (const char* yes : {"mov", "mp4", "m4v", "avi", "m2ts", "M2TS", "Mp4"})
        EXPECT_TRUE(isNativeModeExtension(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"mkv", "ts", "webm", "", "mp4 "}) EXPECT_FALSE(isNativeModeExtension(QString::fromLatin1(no))) << no;
}

// The row with streams 10, 2 and 3 needs numeric order. A QVariantMap sorts its keys as text,
// which puts "10" before "2" and would list DTS first.
TEST(NativeRules, NamesEachUnsupportedSoundFormatOnceInStreamOrder) {
    const struct {
        QVariantMap tracks;
        QString listed;  // null: nothing to name
    } rows[] = {
        {audioTracks({{"1", "AAC"}, {"2", "ALAC"}}), QString()},
        {audioTracks({{"1", "AC3"}}), QStringLiteral("AC3")},
        {audioTracks({{"1", "AC3"}, {"2", "AC3"}}), QStringLiteral("AC3")},                  // two AC-3 tracks: once
        {audioTracks({{"10", "DTS"}, {"2", "AC3"}, {"3", "AAC"}}), QStringLiteral("AC3, DTS")}, // by stream number
        {audioTracks({{"1", "EAC3"}, {"2", "AC3"}}), QStringLiteral("EAC3")},                 // "AC3" is inside "EAC3"
        {QVariantMap{}, QString()},
    };
    for (const auto& row : rows) {
        const QString listed = unSupportedAudioCodecsInVideoFileOnNativeMode(row.tracks);
        EXPECT_EQ(listed, row.listed);
        // QString compares a null and an empty string as equal, so the null result that means
        // "nothing to name" needs its own check.
        EXPECT_EQ(listed.isNull(), row.listed.isNull());
    }
}

// The number is ten less the whole seconds elapsed: 5.5 s gives 10 - 5 = 5. Zero or less means the
// time is up, and the value is not clamped, so 11.5 s gives -1.
TEST(NativeRules, CountDownFromTenToOneThenGiveUp) {
    const struct {
        double elapsed;
        int number;
    } rows[] = {{0.0, 10}, {0.99, 10}, {1.0, 9}, {5.5, 5}, {9.0, 1}, {9.99, 1}, {10.0, 0}, {11.5, -1}};
    for (const auto& row : rows) EXPECT_EQ(countDownNumber(row.elapsed), row.number) << row.elapsed;
}

TEST(NativeRules, AlertTextsUseBulletLines) {
    EXPECT_EQ(bulletText(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("\u2219 a\n\u2219 b"));
    EXPECT_EQ(bulletTextOfList(QStringLiteral("b"), QStringLiteral("AC3"), QStringLiteral("c")),
              QStringLiteral("\u2219 b (AC3)\n\u2219 c"));
    EXPECT_EQ(failureInformativeText(QStringLiteral("broken"), QStringLiteral("AC3, DTS"), QStringLiteral("formats"),
                                     QStringLiteral("advice")),
              QStringLiteral("\u2219 broken\n\u2219 formats (AC3, DTS)\n\u2219 advice"));
    // With a null format list the whole formats line is dropped, so no empty pair of brackets
    // appears.
    EXPECT_EQ(failureInformativeText(QStringLiteral("broken"), QString(), QStringLiteral("formats"), QStringLiteral("advice")),
              QStringLiteral("\u2219 broken\n\u2219 advice"));
}

TEST(NativeRules, BackwardsOnlyWhereTheBackEndPlaysBackwards) {
    const struct {
        float requested;
        bool backwards;
        float applied;
        bool refused;
    } rows[] = {
        {1.5f, false, 1.5f, false}, {0.0f, false, 0.0f, false}, {-0.5f, false, 0.0f, true},
        {-0.5f, true, -0.5f, false}, {3.0f, false, 3.0f, false},
    };
    // A refused backwards rate becomes 0 and raises the flag; forward rates pass through
    // unchanged, 3.0 included.
    for (const auto& row : rows) {
        const NativeRateApplied applied = applicableNativeRate(row.requested, row.backwards);
        EXPECT_FLOAT_EQ(applied.rate, row.applied) << row.requested;
        EXPECT_EQ(applied.refusedBackwards, row.refused) << row.requested;
    }
}

TEST(NativeLoadingStatus, EndsOnceAndACancelAfterTheEndIsIgnored) {
    int delivered = 0;
    NativeLoadingStatus status([&delivered] { ++delivered; });
    EXPECT_EQ(status.status(), NativeLoadStatus::Unknown);
    status.setLoading();
    EXPECT_FALSE(status.isOver());
    EXPECT_TRUE(status.finish(NativeLoadStatus::Loaded));
    EXPECT_FALSE(status.finish(NativeLoadStatus::Failed));  // a late report
    status.cancelLoading();
    EXPECT_EQ(status.status(), NativeLoadStatus::Loaded);
    // A normal finish does not run the callback, and neither does the cancel that came after it.
    EXPECT_EQ(delivered, 0);

    NativeLoadingStatus hanging([&delivered] { ++delivered; });
    hanging.setLoading();
    hanging.cancelLoading();
    hanging.cancelLoading();
    EXPECT_EQ(hanging.status(), NativeLoadStatus::Cancelled);
    EXPECT_EQ(delivered, 1);  // delivered by the cancel that ended it
    EXPECT_FALSE(hanging.finish(NativeLoadStatus::Loaded));
}

}  // namespace
