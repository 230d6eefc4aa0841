#include "subtitles/subrip_parser.h"

#include <gtest/gtest.h>

using namespace captions;

namespace {

std::optional<SubRipContent> parse(const char* utf8) { return parsingSrtFileToTimeContent(QString::fromUtf8(utf8), {}); }

std::map<qint32, QString> textsOf(const TimeCodeDictionary& dictionary) {
    std::map<qint32, QString> texts;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        texts[it.key().toInt()] = it.value().foreText.text();
    return texts;
}

constexpr qint32 kBlank = kBlankCaptionTime;

const char kThreeCues[] =
    "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n"
    "2\n00:00:03,000 --> 00:00:04,500\nTwo\nlines\n\n"
    "3\n00:00:05,000 --> 00:00:06,000\nThree\n";

TEST(SubRipParserTest, ThreeCuesGiveSixKeysAndTheBlankKey) {
    const auto content = parse(kThreeCues);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("3"));
    const std::map<qint32, QString> expected{{kBlank, " "}, {1000, "One"}, {2000, ""}, {3000, "Two\nlines"},
                                             {4500, ""}, {5000, "Three"}, {6000, ""}};
    EXPECT_EQ(textsOf(content->topdic), expected);
}

TEST(SubRipParserTest, CarriageReturnLineEndsFindTheSameCues) {
    QString crlf = QString::fromUtf8(kThreeCues);
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto content = parsingSrtFileToTimeContent(crlf, {});
    ASSERT_TRUE(content);
    EXPECT_EQ(textsOf(content->topdic), textsOf(parse(kThreeCues)->topdic));
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("3"));
}

TEST(SubRipParserTest, BareCarriageReturnsHaveNoLines) {
    QString cr = QString::fromUtf8(kThreeCues);
    cr.replace(QStringLiteral("\n"), QStringLiteral("\r"));
    EXPECT_FALSE(parsingSrtFileToTimeContent(cr, {}));
    EXPECT_FALSE(parse("no time line here\n"));
}

TEST(SubRipParserTest, AdjacentCueOverwritesTheEmptyEnd) {
    const auto content = parse("1\n00:00:01,000 --> 00:00:04,000\nA\n\n2\n00:00:04,000 --> 00:00:06,000\nB\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->topdic.value(QStringLiteral("4000")).foreText.text(), QStringLiteral("B"));
}

TEST(SubRipParserTest, LastCueRunsToTheEndOfTheFileTrimmed) {
    const auto content = parse("7\n00:00:01,000 --> 00:00:02,000\nfirst\n\nsecond\n\n\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->topdic.value(QStringLiteral("1000")).foreText.text(), QStringLiteral("first\n\nsecond"));
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("7"));
    const auto unterminated = parse("1\n00:00:01,000 --> 00:00:02,000\nlast line without feed");
    ASSERT_TRUE(unterminated);
    EXPECT_EQ(unterminated->topdic.value(QStringLiteral("1000")).foreText.text(), QStringLiteral("last line without feed"));
}

TEST(SubRipParserTest, MissingSeparatorLineLosesTheLastTextLine) {
    const auto content = parse("1\n00:00:01,000 --> 00:00:02,000\nA\nB\n2\n00:00:03,000 --> 00:00:04,000\nC\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->topdic.value(QStringLiteral("1000")).foreText.text(), QStringLiteral("A"));
}

TEST(SubRipParserTest, UnreadableTimeLinesAreSkipped) {
    const auto content = parse("1\n00:00:01.000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(textsOf(content->topdic), (std::map<qint32, QString>{{kBlank, " "}, {3000, "B"}, {4000, ""}}));
}

TEST(SubRipParserTest, TimeLineOnTheFirstLineReadsTheCueNumberAsZero) {
    // With no line before it there is no cue number; the entry is still made.
    const auto content = parse("00:00:01,000 --> 00:00:02,000\nOnly\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("0"));
    EXPECT_EQ(content->topdic.value(QStringLiteral("1000")).foreText.text(), QStringLiteral("Only"));
}

TEST(SubRipParserTest, CueTextGoesThroughTheMarkupSteps) {
    const auto content = parse("1\n00:00:01,000 --> 00:00:02,000\n<i>It</i> is\r\n{\\an8}here\n");
    ASSERT_TRUE(content);
    const CaptionRecord record = content->topdic.value(QStringLiteral("1000"));
    EXPECT_EQ(record.foreText.text(), QStringLiteral("It is\nhere"));
    EXPECT_EQ(record.italicBounds, (std::vector<int>{0, 1}));
}

TEST(MsecFromTimeLineTest, ReadsStartAndEnd) {
    struct Case {
        const char* line;
        std::array<qint32, 2> expected;
    };
    const Case cases[] = {
        {"00:01:02,5 --> 00:01:03,250", {62005, 63250}},
        {"  00:00:01,000 --> 00:00:02,000  \r\n", {1000, 2000}},
        {"01:00:00,000 --> 01:00:00,001 X1:100 X2:200", {3600000, 3600001}},
        {"99:99:99,999 --> 100:0:0,0", {((99 * 60 + 99) * 60 + 99) * 1000 + 999, 360000000}},
        {"00:00:01.000 --> 00:00:02,000", {-1, -1}},
        {"00:00:01,000 -> 00:00:02,000", {-1, -1}},
        {"00:00:01,000 --> 00:00:02.000", {1000, -1}},
        {"00:00:01,000 -->", {1000, -1}},
        {"a:b:c,d --> e:f:g,h", {0, 0}},
        {"", {-1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(msecFromTimeLine(QString::fromUtf8(c.line)), c.expected) << c.line;
}

TEST(MsecFromTimeLineTest, HugeNumbersWrapInsteadOfMisbehaving) {
    const auto times = msecFromTimeLine(u"99999999999:0:0,0 --> 0:0:0,0");
    EXPECT_EQ(times[1], 0);  // the start wrapped in 32 bits; the end is unaffected
}

}  // namespace
