/*
 * Checks SubRip reading at two levels: whole texts become a dictionary of captions by time, and
 * single time lines become a start and an end in milliseconds. Most whole-text tests flatten the
 * dictionary to numbers and plain text and compare it with a complete map, so surplus entries fail
 * as well as absent ones. The tests that need italics, ruby marks or the cue number read the
 * records or the content directly.
 */
#include "subtitles/subrip_parser.h"

#include <gtest/gtest.h>

using namespace captions;

namespace {

// The result is empty when no time line is found, so the tests assert that it holds something
// before they reach into it.
std::optional<SubRipContent> parse(const char* utf8) { return parsingSrtFileToTimeContent(QString::fromUtf8(utf8), {}); }

// Numeric keys put 10000 after 2000, which text order would not. They need 64 bits, since the
// largest hours used below give 35996400000 milliseconds.
std::map<qint64, QString> textsOf(const TimeCodeDictionary& dictionary) {
    std::map<qint64, QString> texts;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        texts[it.key().toLongLong()] = it.value().foreText.text();
    return texts;
}

constexpr qint32 kBlank = kBlankCaptionTime;

using Texts = std::map<qint64, QString>;

// The cues have gaps between them, so no end time coincides with a following start, and the middle
// cue has two lines, so a line feed inside a caption is covered too.
const char kThreeCues[] =
    "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n"
    "2\n00:00:03,000 --> 00:00:04,500\nTwo\nlines\n\n"
    "3\n00:00:05,000 --> 00:00:06,000\nThree\n";

TEST(SubRipParserTest, ThreeCuesGiveSixKeysAndTheBlankKey) {
    const auto content = parse(kThreeCues);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("3"));
    // A cue yields two entries, its text at the start and an empty text at the end, and it is the
    // empty one that takes the caption away. Three cues and the blank caption therefore make seven
    // entries.
    const std::map<qint64, QString> expected{{kBlank, " "}, {1000, "One"}, {2000, ""}, {3000, "Two\nlines"},
                                             {4500, ""}, {5000, "Three"}, {6000, ""}};
    EXPECT_EQ(textsOf(content->topdic), expected);
}

TEST(SubRipParserTest, CarriageReturnLineEndsFindTheSameCues) {
    QString crlf = QString::fromUtf8(kThreeCues);
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto content = parsingSrtFileToTimeContent(crlf, {});
    ASSERT_TRUE(content);
    // Comparing with the parse of the line-feed text also shows that no carriage return is left
    // inside "Two\nlines".
    EXPECT_EQ(textsOf(content->topdic), textsOf(parse(kThreeCues)->topdic));
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("3"));
}

TEST(SubRipParserTest, BareCarriageReturnsHaveNoLines) {
    QString cr = QString::fromUtf8(kThreeCues);
    cr.replace(QStringLiteral("\n"), QStringLiteral("\r"));
    // Lines are divided at line feeds. Without them the whole text is one line, which does not
    // pass as a time line, and the result is empty instead of a content without cues.
    EXPECT_FALSE(parsingSrtFileToTimeContent(cr, {}));
    EXPECT_FALSE(parse("no time line here\n"));
}

TEST(SubRipParserTest, AdjacentCueOverwritesTheEmptyEnd) {
    // The end of A and the start of B share the key 4000, which can hold one record. If A's empty
    // end won, B would not be seen at all.
    const auto content = parse("1\n00:00:01,000 --> 00:00:04,000\nA\n\n2\n00:00:04,000 --> 00:00:06,000\nB\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->topdic.value(QStringLiteral("4000")).foreText.text(), QStringLiteral("B"));
}

TEST(SubRipParserTest, LastCueRunsToTheEndOfTheFileTrimmed) {
    // A blank line does not end a cue by itself: "second" still belongs to the cue, because no
    // time line follows it. The blank line between the two texts stays, and the line feeds at the
    // end are cut off.
    const auto content = parse("7\n00:00:01,000 --> 00:00:02,000\nfirst\n\nsecond\n\n\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->topdic.value(QStringLiteral("1000")).foreText.text(), QStringLiteral("first\n\nsecond"));
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("7"));
    // The last cue must also be complete when the file stops without a line feed.
    const auto unterminated = parse("1\n00:00:01,000 --> 00:00:02,000\nlast line without feed");
    ASSERT_TRUE(unterminated);
    EXPECT_EQ(unterminated->topdic.value(QStringLiteral("1000")).foreText.text(), QStringLiteral("last line without feed"));
}

struct FileCase {
    const char* name;
    const char* file;
    Texts expected;
};

class SubRipFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(SubRipFileTest, KeepsEveryCueAndLine) {
    const FileCase& c = GetParam();
    const auto content = parse(c.file);
    // This holds even for the row whose two cues are both unusable: time lines were found, so
    // there is a content, with nothing in it but the blank caption.
    ASSERT_TRUE(content) << c.name;
    Texts expected = c.expected;
    expected[kBlank] = QStringLiteral(" ");
    EXPECT_EQ(textsOf(content->topdic), expected) << c.name;
}

// Overlapping cues are cut at every start and end. With A from 1000 to 6000 and B from 5000 to
// 7000, the entries are A at 1000, both at 5000, B alone at 6000 and an empty text at 7000. In the
// short-field row "0:0:3,5" is 3005, because the last field counts whole milliseconds and is not a
// decimal fraction. The row with hours past 596 matters since that is where milliseconds outgrow a
// signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Files, SubRipFileTest,
    ::testing::Values(
        FileCase{"no blank line before the next number",
                 "1\n00:00:01,000 --> 00:00:02,000\nA\nB\n2\n00:00:03,000 --> 00:00:04,000\nC\n",
                 {{1000, "A\nB"}, {2000, ""}, {3000, "C"}, {4000, ""}}},
        FileCase{"a one-line cue without its blank line",
                 "1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nC\n",
                 {{1000, "A"}, {2000, ""}, {3000, "C"}, {4000, ""}}},
        FileCase{"no cue numbers",
                 "00:00:01,000 --> 00:00:02,000\nA\n\n00:00:03,000 --> 00:00:04,000\nC\nD\n\n",
                 {{1000, "A"}, {2000, ""}, {3000, "C\nD"}, {4000, ""}}},
        FileCase{"neither numbers nor blank lines",
                 "00:00:01,000 --> 00:00:02,000\nA\nB\n00:00:03,000 --> 00:00:04,000\nC\n",
                 {{1000, "A\nB"}, {2000, ""}, {3000, "C"}, {4000, ""}}},
        FileCase{"periods before the milliseconds, short fields, no blanks at the arrow",
                 "1\n00:00:01.000 --> 00:00:02.500\nA\n\n2\n0:0:3,5-->0:0:4,0 X1:10 X2:20 Y1:5 Y2:9\nB\n",
                 {{1000, "A"}, {2500, ""}, {3005, "B"}, {4000, ""}}},
        FileCase{"dialogue that looks like a time line is text",
                 "1\n00:00:01,000 --> 00:00:02,000\nTime: 10:30, then --> go\n12:00:00,000 --> soon\n\n",
                 {{1000, "Time: 10:30, then --> go\n12:00:00,000 --> soon"}, {2000, ""}}},
        FileCase{"a time line with garbage fields is text, not a cue at 0",
                 "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\naa:bb:cc,dd --> ee:ff:gg,hh\nB\n",
                 {{1000, "A\n\n2\naa:bb:cc,dd --> ee:ff:gg,hh\nB"}, {2000, ""}}},
        FileCase{"an inner cue stacks under the outer one, which comes back",
                 "1\n00:00:01,000 --> 00:00:06,000\nOuter\n\n2\n00:00:02,000 --> 00:00:03,000\nInner\n",
                 {{1000, "Outer"}, {2000, "Outer\nInner"}, {3000, "Outer"}, {6000, ""}}},
        FileCase{"a cue running into the next one's start",
                 "1\n00:00:01,000 --> 00:00:06,000\nA\n\n2\n00:00:05,000 --> 00:00:07,000\nB\n",
                 {{1000, "A"}, {5000, "A\nB"}, {6000, "B"}, {7000, ""}}},
        FileCase{"cues listed out of order stack by their start",
                 "1\n00:00:02,000 --> 00:00:05,000\nLater\n\n2\n00:00:01,000 --> 00:00:03,000\nEarlier\n",
                 {{1000, "Earlier"}, {2000, "Earlier\nLater"}, {3000, "Later"}, {5000, ""}}},
        FileCase{"a cue that ends before it starts is never shown",
                 "1\n00:00:05,000 --> 00:00:04,000\nBackwards\n\n2\n00:00:06,000 --> 00:00:06,000\nNone\n",
                 {}},
        FileCase{"hours past 99 and 596 without overflow",
                 "1\n100:00:00,000 --> 100:00:01,000\nA\n\n2\n9999:00:00,000 --> 9999:00:01,000\nB\n",
                 {{360000000, "A"}, {360001000, ""}, {35996400000, "B"}, {35996401000, ""}}}));

TEST(SubRipParserTest, StackedCuesKeepTheirItalicsAndRubyLines) {
    // The first cue is still showing when the second one starts, so the record at 2000 has to
    // merge the styling of both, with the second cue's positions moved behind the first cue's
    // text.
    const auto content = parse("1\n00:00:01,000 --> 00:00:04,000\n<i>ab</i>\n\n"
                               "2\n00:00:02,000 --> 00:00:03,000\nx\n<ruby>B<rt>b</rt></ruby><i>c</i>\n");
    ASSERT_TRUE(content);
    const CaptionRecord both = content->topdic.value(QStringLiteral("2000"));
    EXPECT_EQ(both.foreText.text(), QStringLiteral("ab\nx\nb\nBc"));
    EXPECT_EQ(both.backText.text(), both.foreText.text());
    // Bounds are pairs of first and last character, both included. "ab" covers 0 to 1. In its own
    // cue "c" stands at 5 of "x\nb\nBc"; the two letters and the line feed placed before it move
    // it to 8.
    EXPECT_EQ(both.italicBounds, (std::vector<int>{0, 1, 8, 8}));
    // Within its own cue the ruby line is the second one, and the single line of the cue above
    // moves it down by one.
    EXPECT_EQ(both.rubyMarks, (std::vector<int>{3, 0, 0}));  // the ruby line is the third line
}

TEST(SubRipParserTest, AtMostFourCuesAreStacked) {
    std::string file;
    // The six cues start one second apart and all end at 9 seconds, so at 6000 all six are running
    // at once. The four that started first are kept, and the later ones find no place.
    for (int i = 1; i <= 6; ++i) file += std::to_string(i) + "\n00:00:0" + std::to_string(i) + ",000 --> 00:00:09,000\nc" +
                                         std::to_string(i) + "\n\n";
    const auto content = parse(file.c_str());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->topdic.value(QStringLiteral("6000")).foreText.text(), QStringLiteral("c1\nc2\nc3\nc4"));
    EXPECT_EQ(content->topdic.value(QStringLiteral("9000")).foreText.text(), QString());
}

TEST(SubRipParserTest, TimeLineOnTheFirstLineReadsTheCueNumberAsZero) {
    // With no line before it there is no cue number; the entry is still made.
    const auto content = parse("00:00:01,000 --> 00:00:02,000\nOnly\n");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->lastcuenumber, QStringLiteral("0"));
    EXPECT_EQ(content->topdic.value(QStringLiteral("1000")).foreText.text(), QStringLiteral("Only"));
}

TEST(SubRipParserTest, CueTextGoesThroughTheMarkupSteps) {
    // The caption mixes three things to be cleaned: italic tags, a carriage return and a position
    // code in braces. The italic bounds count characters of the cleaned text, so "It" is 0 to 1.
    const auto content = parse("1\n00:00:01,000 --> 00:00:02,000\n<i>It</i> is\r\n{\\an8}here\n");
    ASSERT_TRUE(content);
    const CaptionRecord record = content->topdic.value(QStringLiteral("1000"));
    EXPECT_EQ(record.foreText.text(), QStringLiteral("It is\nhere"));
    EXPECT_EQ(record.italicBounds, (std::vector<int>{0, 1}));
}

TEST(MsecFromTimeLineTest, ReadsStartAndEnd) {
    struct Case {
        const char* line;
        std::array<qint64, 2> expected;
    };
    // A line that is not accepted gives -1 for both times, also when one half of it was readable.
    constexpr std::array<qint64, 2> no{-1, -1};
    // "00:01:02,5" is 62 seconds and 5 milliseconds, so 62005. Fields are limited by their digits,
    // not by their value: 99 minutes and 99 seconds are simply added up, whereas a third minute
    // digit or a fourth millisecond digit spoils the line. Text behind the end time needs a blank
    // before it, as in the row with X1, or the line is refused. The byte-order mark is a literal
    // of its own because the zeros after it would otherwise be read as part of the last hex
    // escape.
    const Case cases[] = {
        {"00:01:02,5 --> 00:01:03,250", {62005, 63250}},
        {"  00:00:01,000 --> 00:00:02,000  \r\n", {1000, 2000}},
        {"01:00:00,000 --> 01:00:00,001 X1:100 X2:200", {3600000, 3600001}},
        {"99:99:99,999 --> 100:0:0,0", {((99 * 60 + 99) * 60 + 99) * 1000 + 999, 360000000}},
        {"00:00:01.000 --> 00:00:02.000", {1000, 2000}},
        {"00:00:01,000-->00:00:02,000", {1000, 2000}},
        {"\xEF\xBB\xBF" "00:00:01,000 --> 00:00:02,000", {1000, 2000}},  // behind a byte-order mark
        {"9999:59:59,999 --> 9999:59:59,999", {35999999999, 35999999999}},
        {"10000:00:00,000 --> 10000:00:01,000", no},  // five hour digits
        {"00:000:01,000 --> 00:00:02,000", no},
        {"00:00:01,0000 --> 00:00:02,000", no},
        {"00:00:01,000 -> 00:00:02,000", no},
        {"00:00:01,000 --> 00:00:02", no},
        {"00:00:01,000 -->", no},
        {"00:00:01,000 --> 00:00:02,000junk", no},
        {"a:b:c,d --> e:f:g,h", no},
        {"It was 10:30:00, --> he said", no},
        {"", no},
    };
    for (const Case& c : cases) EXPECT_EQ(msecFromTimeLine(QString::fromUtf8(c.line)), c.expected) << c.line;
}

TEST(MsecFromTimeLineTest, FindsTimeLinesInAText) {
    // The time line may stand on any line of the text, and the next check shows that it needs no
    // line feed behind it.
    EXPECT_TRUE(containsTimeLine(u"1\n00:00:01.000 --> 00:00:02.000\nA\n"));
    EXPECT_TRUE(containsTimeLine(u"00:00:01,000 --> 00:00:02,000"));
    // An arrow and a colon are not enough; both times must be readable.
    EXPECT_FALSE(containsTimeLine(u"Time: 10:30, then --> go\n"));
    EXPECT_FALSE(containsTimeLine(u""));
}

}  // namespace
