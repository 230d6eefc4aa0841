/*
 * Checks how raw caption markup becomes a record: a fore and a back text with colours and strokes,
 * the italic bounds and the ruby marks. The style helper sends content through
 * processingContentTag, which cleans it first, so references and unfinished tags can be tested
 * here too. Colours are compared character by character as hex strings. The last test calls
 * findColsWithoutTag directly for the columns a ruby base covers.
 */
#include "subtitles/markup_styling.h"

#include "caption_test_support.h"

#include <gtest/gtest.h>

using namespace captions;
using caption_test::foreColours;

namespace {

const QString kWhite = QStringLiteral("#ffffff");
const QString kRed = QStringLiteral("#ff0000");

// The format is fixed to SubRip, so SAMI's trimming and line end rules play no part in these
// tests.
CaptionRecord style(const QString& content, CaptionStyle captionStyle = {}) {
    return processingContentTag(content, CaptionFormat::SubRip, captionStyle);
}

// Italics hold pairs of first and last index, both included, into the finished text, ruby lines
// and line breaks counted. Ruby holds three numbers for each annotation: the line of the ruby text
// counted from one, then the first and last column of the base within its own line, counted from
// zero.
struct RecordCase {
    const char* name;
    const char* content;  // UTF-8
    const char* text;     // UTF-8
    std::vector<int> italics;
    std::vector<int> ruby;
};

class ProcessingContentTagTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ProcessingContentTagTest, GivesTextItalicsAndRuby) {
    const RecordCase& c = GetParam();
    const CaptionRecord record = style(QString::fromUtf8(c.content));
    EXPECT_EQ(record.foreText.text(), QString::fromUtf8(c.text)) << c.name;
    // Both layers must hold the same characters, so that one index means the same place in each.
    EXPECT_EQ(record.backText.text(), record.foreText.text()) << c.name;
    EXPECT_EQ(record.italicBounds, c.italics) << c.name;
    EXPECT_EQ(record.rubyMarks, c.ruby) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ProcessingContentTagTest,
    ::testing::Values(
        RecordCase{"one-line ruby", "<ruby>漢字<rt>かんじ</rt></ruby>です", "かんじ\n漢字です", {}, {1, 0, 1}},
        RecordCase{"ruby on the second line", "A\n<ruby>B<rt>b</rt></ruby>", "A\nb\nB", {}, {2, 0, 0}},
        RecordCase{"ruby under a leading line break names its own line", "\n<ruby>a<rt>b</rt></ruby>", "\nb\na", {},
                   {2, 0, 0}},
        RecordCase{"two rubies on one line", "<ruby>A<rt>a</rt></ruby>x<ruby>BC<rt>bc</rt></ruby>",
                   "a\nbc\nAxBC", {}, {1, 0, 0, 2, 2, 3}},
        RecordCase{"ruby after tags on its line", "<i><font color=red>x</font></i><ruby>YZ<rt>yz</rt></ruby>",
                   "yz\nxYZ", {3, 3}, {1, 1, 2}},
        RecordCase{"ruby without ruby text keeps its base", "<ruby>abc", "abc", {}, {}},
        RecordCase{"ruby closer before the ruby text", "<ruby>a</ruby>b<rt>c", "abc", {}, {}},
        RecordCase{"italic runs", "<i>a</i>b<i>c", "abc", {0, 0, 2, 2}, {}},
        RecordCase{"inner italic opener dropped", "<i>a<i>b</i>c", "abc", {0, 1}, {}},
        RecordCase{"stray closer before an opener closes nothing", "x</i>y<i>z</i>", "xyz", {2, 2}, {}},
        RecordCase{"empty italic run gives no pair", "a<i></i>b", "ab", {}, {}},
        RecordCase{"empty content", "", "", {}, {}},
        RecordCase{"font tag without its end after coloured text keeps the rest as text",
                   "<font color=red>a</font>b<font color=blue there", "ab<font color=blue there", {}, {}},
        RecordCase{"font tag without its end inside a coloured run keeps the rest",
                   "<font color=red>a<font color=blue b", "a<font color=blue b", {}, {}},
        RecordCase{"spelt tags are text, never markup", "&lt;i&gt;x&lt;/i&gt; &lt;font color=red&gt;y",
                   "<i>x</i> <font color=red>y", {}, {}},
        RecordCase{"font tag without its end as the only markup shows as text", "x<font color=red",
                   "x<font color=red", {}, {}}));

TEST(ProcessingContentTagTest, FontTagsMakeColourSegments) {
    const CaptionRecord record = style(QStringLiteral("<font color=red>Hi</font> there"));
    ASSERT_EQ(record.foreText.text(), QStringLiteral("Hi there"));
    const std::vector<QString> colours = foreColours(record);
    EXPECT_EQ(colours[0], kRed);
    EXPECT_EQ(colours[1], kRed);
    // The closing tag returns the fill to the default, so the blank after "Hi" is already white.
    for (std::size_t i = 2; i < colours.size(); ++i) EXPECT_EQ(colours[i], kWhite) << i;
    ASSERT_EQ(record.backText.text(), QStringLiteral("Hi there"));
    for (int i = 0; i < record.backText.length(); ++i) {
        const TextAttributes back = record.backText.attributesAt(i);
        EXPECT_EQ(caption_test::hex(*back.fillColor), QStringLiteral("#000000"));
        EXPECT_EQ(caption_test::hex(*back.strokeColor), QStringLiteral("#000000"));
        EXPECT_EQ(*back.strokeWidth, kBackStrokeWidth);
    }
    EXPECT_EQ(*record.foreText.attributesAt(0).strokeWidth, kForeStrokeWidth);
}

TEST(ProcessingContentTagTest, QuotedValueIsCutAtItsFirstBlank) {
    const CaptionRecord record = style(QStringLiteral("<font color=\"#00FF00\" size=3>x"));
    ASSERT_EQ(record.foreText.text(), QStringLiteral("x"));
    // The value stops before the size attribute, and its quotes do not count. QColor writes hex
    // names in lower case, hence the changed letters.
    EXPECT_EQ(foreColours(record)[0], QStringLiteral("#00ff00"));
}

TEST(ProcessingContentTagTest, TagsDoNotNest) {
    const CaptionRecord record = style(QStringLiteral("<font color=red>a<font color=blue>b</font>c</font>d"));
    ASSERT_EQ(record.foreText.text(), QStringLiteral("abcd"));
    // The first closing tag ends colouring altogether instead of going back to red, so "c" is
    // white like "d".
    EXPECT_EQ(foreColours(record), (std::vector<QString>{kRed, QStringLiteral("#0000ff"), kWhite, kWhite}));
}

TEST(ProcessingContentTagTest, RubyAfterARedFontTagIsRed) {
    const CaptionRecord record = style(QString::fromUtf8("<font color=red>赤<ruby>字<rt>じ</rt></ruby></font>"));
    ASSERT_EQ(record.foreText.text(), QString::fromUtf8("じ\n赤字"));
    // The ruby text takes the red of the tag its base stands in, but the line break put in after
    // it, at index 1, has the default white.
    EXPECT_EQ(foreColours(record), (std::vector<QString>{kRed, kWhite, kRed, kRed}));
    EXPECT_EQ(record.rubyMarks, (std::vector<int>{1, 1, 1}));
}

TEST(ProcessingContentTagTest, BoldThickensBothStrokes) {
    const CaptionRecord record = style(QStringLiteral("x"), CaptionStyle{true, true});
    // Here the first flag is the bold one; the plain widths are the two constants used in the
    // colour segment test.
    EXPECT_EQ(*record.backText.attributesAt(0).strokeWidth, -7.0);
    EXPECT_EQ(*record.foreText.attributesAt(0).strokeWidth, -2.0);
}

TEST(ProcessingContentTagTest, AlternativeDefaultColourOnlyForUncolouredText) {
    const CaptionRecord record = style(QStringLiteral("<font color=red>a</font>b"), CaptionStyle{false, false});
    // With the second flag false, uncoloured text gets this fill instead of white; the red from
    // the tag is not affected.
    EXPECT_EQ(foreColours(record), (std::vector<QString>{kRed, QStringLiteral("#f1e581")}));
}

TEST(ProcessingContentTagTest, HostileMarkupIsBounded) {
    // Markup beyond one caption's bound is cut before cleaning.
    EXPECT_EQ(style(QString(5000, QLatin1Char('a'))).foreText.length(), int(kMaxCaptionContentLength));
    // Past 32 rubies the rest keep their base text without an annotation line.
    QString many;
    for (int i = 0; i < 40; ++i) many += QStringLiteral("<ruby>B<rt>r</rt></ruby>");
    const CaptionRecord record = style(many);
    // Three numbers for each of the 32 annotated rubies, 96 in all; the other eight leave no
    // marks.
    EXPECT_EQ(record.rubyMarks.size(), 3u * 32u);
    const QStringList lines = record.foreText.text().split(QLatin1Char('\n'));
    // 32 annotation lines and the one base line below them, which still holds all 40 base
    // characters.
    ASSERT_EQ(lines.size(), 33);
    EXPECT_EQ(lines.last(), QString(40, QLatin1Char('B')));
}

TEST(FindColsWithoutTagTest, ColumnsCountOnlyVisibleCharacters) {
    struct Case {
        const char16_t* line;
        qsizetype p;
        std::array<int, 2> expected;
    };
    // The number is the index of the ruby opener in the raw line, tags counted; the result is the
    // first and last visible column of its base. In the second row the font tags and "a" take 16 +
    // 1 + 7 = 24 characters, of which only "a" is visible, so "XY" covers columns 1 to 2.
    const Case cases[] = {
        {u"<ruby>AB</ruby>", 0, {0, 1}},
        {u"<font color=red>a</font><ruby>XY</ruby>", 24, {1, 2}},
        {u"<ruby>A</ruby>x<ruby>BC</ruby>", 15, {2, 3}},
        {u"<ruby><ruby>AB</ruby>", 6, {0, 1}},          // adjacent openers collapse
        {u"<i>a</i><ruby>B<ruby>C</ruby>", 8, {1, 1}},  // ends at the next opener
        {u"<ruby>AB", 0, {0, 1}},                        // no closer: to the line's end
    };
    for (const Case& c : cases)
        EXPECT_EQ(findColsWithoutTag(QString::fromUtf16(c.line), c.p), c.expected) << QString::fromUtf16(c.line).toStdString();
}

}  // namespace
