/*
 * Checks how caption markup becomes plain text with only the styling tags left. A table runs
 * deleteTags on small inputs in both formats, and further tests take reference decoding and line
 * breaking by themselves. Those two steps also happen inside deleteTags, so some tests go through
 * it to pin the order: tags are removed before references are decoded, and references are decoded
 * before line ends are handled. The line breaking tests pass in their own width function, except
 * the last, which uses the real measure.
 */
#include "subtitles/markup_cleaning.h"

#include "subtitles/character_references.h"

#include <gtest/gtest.h>

using namespace captions;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table. The name only labels a failure; both texts are null-terminated UTF-16,
// which is how fromUtf16 finds their end.
struct CleanCase {
    const char* name;
    CaptionFormat type;
    const char16_t* input;
    const char16_t* expected;
};

class DeleteTagsTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(DeleteTagsTest, Cleans) {
    const CleanCase& c = GetParam();
    EXPECT_EQ(deleteTags(QString::fromUtf16(c.input), c.type), QString::fromUtf16(c.expected)) << c.name;
}

constexpr CaptionFormat smi = CaptionFormat::Sami;
constexpr CaptionFormat srt = CaptionFormat::SubRip;

// Italic, font and ruby tags survive because the styling step reads them later; other tags go. A
// raw line end is a blank in SAMI, where only break tags break, but a real break in SubRip.
// Removal takes the marks and what they enclose, not the blanks around them, so "x < y > z" keeps
// two blanks. With nested comment openers, the inner one pairs with the first closer: y goes with
// it, x and z stay, and the leftover outer marks vanish.
INSTANTIATE_TEST_SUITE_P(
    Steps, DeleteTagsTest,
    ::testing::Values(
        CleanCase{"sami raw line end vanishes, break tag breaks", smi, u"Hello\r\n<br>World", u"Hello\nWorld"},
        CleanCase{"sami break tag forms", smi, u"a<BR />b<br>c<br/>d<Br  / >e<bR>f", u"a\nb\nc\nd\ne\nf"},
        CleanCase{"subrip break tag forms", srt, u"a<br/>b<BR />c", u"a\nb\nc"},
        CleanCase{"not a break tag", smi, u"a<brx>b<br/ x>c", u"abc"},
        CleanCase{"sami indented lines are trimmed", smi, u"\r\n       First line\r\n       <br>   second  line   \r\n",
                  u"First line\nsecond line"},
        CleanCase{"sami trimming passes edge tags", smi, u"  <font color=red>  red  </font>  <br> <i> x </i>",
                  u"<font color=red>red</font>\n<i>x</i>"},
        CleanCase{"sami raw line end is a blank", smi, u"one\r\ntwo", u"one two"},
        CleanCase{"sami non-breaking spaces are no white space", smi, u"&nbsp;&nbsp;a", u"  a"},
        CleanCase{"subrip break beside line end gives one break", srt, u"Hello<br>\r\nWorld", u"Hello\nWorld"},
        CleanCase{"subrip bare carriage returns", srt, u"a\rb\r\nc", u"a\nb\nc"},
        CleanCase{"subrip break before line end with blank", srt, u"a<br> \r\nb", u"a\nb"},
        CleanCase{"paragraph and sync closers, spaces", smi, u"a</P></SYNC>&nbsp;b&NBSPc", u"a b c"},
        CleanCase{"decimal reference", srt, u"&#44032;", u"\uAC00"},
        CleanCase{"reference without semicolon at the end", srt, u"x&#65", u"xA"},
        CleanCase{"closing italic without opener goes", srt, u"a</i>b</ i>", u"ab"},
        CleanCase{"closing italic kept with opener", srt, u"<i>a</I>", u"<i>a</I>"},
        CleanCase{"bold and underline become plain", srt, u"<b>bold</b> and <u>under</u>", u"bold and under"},
        CleanCase{"ruby closed after its text", srt, u"<ruby>a<rt>b</rt>", u"<ruby>a<rt>b</rt></ruby>"},
        CleanCase{"ruby closer not doubled", srt, u"<ruby>a<rt>b</rt></ruby>", u"<ruby>a<rt>b</rt></ruby>"},
        CleanCase{"ruby parentheses go with their text", srt, u"<ruby>a<rp>(</rp><rt>b</rt><rp>)</rp></ruby>",
                  u"<ruby>a<rt>b</rt></ruby></ruby>"},  // the closer step runs before the parentheses go
        CleanCase{"sami document tags go", smi, u"<BODY><SAMI>x</BODY></SAMI>", u"x"},
        CleanCase{"empty font tags go", srt, u"<font>a</font color>", u"a"},
        CleanCase{"override code", srt, u"{\\an8}Top", u"Top"},
        CleanCase{"nested braces", srt, u"a {b {c} d", u"a b  d"},
        CleanCase{"stray closing brace", srt, u"a}b{c", u"abc"},
        CleanCase{"comment with content", smi, u"a<!-- note -->b", u"ab"},
        CleanCase{"nested comment openers", smi, u"a<!--x<!--y-->z-->", u"axz"},
        CleanCase{"stray comment closer is dialogue", smi, u"a-->b", u"a-->b"},
        CleanCase{"comment never closed goes alone", srt, u"a<!--b", u"ab"},
        CleanCase{"lone brackets", srt, u"x < y > z", u"x  z"},
        CleanCase{"unknown tags go, kept tags stay", smi, u"<P Class=KRCC><font color=red>a</font><span>b</span>",
                  u"<font color=red>a</font>b"},
        CleanCase{"a last lone opener stays", srt, u"a <", u"a <"},
        CleanCase{"short caption never broken", srt, u"one two three", u"one two three"}));

TEST(CharacterReferencesTest, DecodeOnceAndEndAtTheirDigits) {
    struct Case {
        const char16_t* input;
        QString expected;
    };
    // The numbers sit on the edges of Unicode: 55296 is the first surrogate, 1114112 is one past
    // the last code point, and the fourteen nines do not fit in 32 bits, yet must still give the
    // replacement character. Decoding is a single pass: the reference for 38 gives an ampersand,
    // and the "#65;" after it stays as text instead of becoming "A". Without a semicolon, amp and
    // nbsp are still decoded, while copy is left as written.
    const Case cases[] = {
        {u"&#128512;", QString::fromUcs4(U"\U0001F600")},  // above 65535: the real character
        {u"&#x1F600;", QString::fromUcs4(U"\U0001F600")},  // hexadecimal read as such
        {u"&#xac00;", QStringLiteral("\uAC00")},
        {u"&#0;", QStringLiteral("\uFFFD")},               // no character: replacement, not a control
        {u"&#55296;", QStringLiteral("\uFFFD")},           // a surrogate
        {u"&#1114112;", QStringLiteral("\uFFFD")},         // beyond Unicode
        {u"&#99999999999999;", QStringLiteral("\uFFFD")},
        {u"a&#;b", QStringLiteral("a&#;b")},               // no digits: no reference
        {u"&#38;#65;", QStringLiteral("&#65;")},           // a decoded "&" starts nothing
        {u"&amp;lt;", QStringLiteral("&lt;")},
        {u"Tom &#38 Jerry; they ran", QStringLiteral("Tom & Jerry; they ran")},  // the reference ends at its digits
        {u"&#65 x;", QStringLiteral("A x;")},
        {u"&eacute;t&eacute; &copy; &hellip; &mdash; &euro;", QString::fromUtf8("été © … — €")},
        {u"&quot;hi&quot; &apos;there&apos;", QStringLiteral("\"hi\" 'there'")},
        {u"&AMP; &Amp &ampx &nbspx", QString::fromUtf8("& & &x \u00A0x")},  // the everyday names, bare and in capitals
        {u"&Eacute; &eacute;", QString::fromUtf8("É é")},  // other names keep their letter case
        {u"&nosuch; &copy &", QStringLiteral("&nosuch; &copy &")},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf16(c.input);
        // Decodes in place, so each row needs a string of its own.
        decodeCharacterReferences(text);
        EXPECT_EQ(text, c.expected) << QString::fromUtf16(c.input).toStdString();
    }
}

TEST(CharacterReferencesTest, DecodedAngleBracketsAreTextNotTags) {
    // Tags go first; what the references spell is shown as written.
    EXPECT_EQ(deleteTags(u"&lt;LAUGHING &amp; WHOOPS!&gt;"_s, CaptionFormat::SubRip), u"<LAUGHING & WHOOPS!>"_s);
    // Numeric references behave like named ones: the spelt bold tag is shown, while a real one
    // would have been removed.
    EXPECT_EQ(deleteTags(u"&lt;i&gt;x&lt;/i&gt; &#60;b&#62;"_s, CaptionFormat::Sami), u"<i>x</i> <b>"_s);
    // The styling step sees stand-ins, so a spelt italic tag makes no italics.
    EXPECT_FALSE(cleanMarkup(u"&lt;i&gt;x"_s, CaptionFormat::SubRip).contains(u"<i>"_s));
}

TEST(CharacterReferencesTest, ReferencesAreDecodedBeforeLineEndsGo) {
    // A carriage return between "&" and "#" splits what would be a reference;
    // a decoded carriage return is a line end like any other.
    for (CaptionFormat type : {CaptionFormat::Sami, CaptionFormat::SubRip}) {
        // If the line ends were dropped first, the parts would join into a reference to a carriage
        // return, which would then be decoded after the step that handles line ends.
        const QString split = deleteTags(u"&\r\r#13;"_s, type);
        EXPECT_FALSE(split.contains(QLatin1Char('\r'))) << int(type);
        EXPECT_TRUE(split.endsWith(u"#13;"_s)) << int(type);
        EXPECT_FALSE(deleteTags(u"a&#13;b"_s, type).contains(QLatin1Char('\r'))) << int(type);
    }
    // A decoded line end follows the rule of its format: a break in SubRip, a blank in SAMI.
    EXPECT_EQ(deleteTags(u"a&#13;b"_s, CaptionFormat::SubRip), u"a\nb"_s);
    EXPECT_EQ(deleteTags(u"a&#13;b"_s, CaptionFormat::Sami), u"a b"_s);
}

// Fixed widths per character take the place of a font, so the breaks depend on the character count
// alone and not on the machine.
double sevenAndAHalfPointsEach(QStringView text) { return 7.5 * double(text.size()); }
double sixPointsEach(QStringView text) { return 6.0 * double(text.size()); }

// Eleven times five characters and a last five make 60. The blanks are at 4, 9, 14 and so on up to
// 54, which the expected breaks rely on.
QString sixtyVisibleCharacters() {
    QString text;
    for (int i = 0; i < 11; ++i) text += QStringLiteral("word ");
    return text + QStringLiteral("words");
}

TEST(LineBreakingTest, WideAverageSplitsSixtyCharactersIntoThreeLines) {
    // 60 x 7.5 = 450 points: ceiling(60 / 26) = 3 lines, a break at the first
    // blank more than 20 visible characters after the previous break.
    QString text = sixtyVisibleCharacters();
    breakLongLine(text, sevenAndAHalfPointsEach);
    // The blank at 19 is too early, so the first break is at 24. From there the blank at 44 is
    // exactly 20 away, which is not more than 20, so the second break is at 49. Ten characters
    // remain for the third line.
    EXPECT_EQ(text, QStringLiteral("word word word word word\nword word word word word\nword words"));
}

TEST(LineBreakingTest, NarrowTextBelowTheWidthStaysOnOneLine) {
    QString text = sixtyVisibleCharacters();  // 60 x 6.0 = 360 < 410
    breakLongLine(text, sixPointsEach);
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
}

TEST(LineBreakingTest, TagsDoNotCountAsVisibleAndRubyIsNeverSplit) {
    QString tagged = QStringLiteral("<i>") + sixtyVisibleCharacters() + QStringLiteral("</i>");
    breakLongLine(tagged, sevenAndAHalfPointsEach);
    // Two breaks, as for the same words without tags.
    EXPECT_EQ(tagged.count(QLatin1Char('\n')), 2);
    // The base text is wide enough to be broken, so an unchanged string shows that the ruby
    // prevented it.
    QString ruby = QStringLiteral("<ruby>") + sixtyVisibleCharacters() + QStringLiteral("<rt>x</rt></ruby>");
    const QString before = ruby;
    breakLongLine(ruby, sevenAndAHalfPointsEach);
    EXPECT_EQ(ruby, before);
    // These 66 characters measure 495 points, well over the width; it is the closing bracket
    // without an opener that keeps the line whole.
    QString unbalanced = sixtyVisibleCharacters() + QStringLiteral(" a > b");
    breakLongLine(unbalanced, sevenAndAHalfPointsEach);
    EXPECT_FALSE(unbalanced.contains(QLatin1Char('\n')));
}

TEST(LineBreakingTest, InterfaceFontBreaksLongEnglishAndKorean) {
    const QString english = QStringLiteral(
        "This caption is long enough that nobody could read it on one line at the bottom of the screen");
    // The number of breaks depends on the font in use, so the test asks for at least one.
    EXPECT_GE(deleteTags(english, CaptionFormat::SubRip).count(QLatin1Char('\n')), 1);
    QString korean;
    // Twenty groups of two syllables and a blank, 60 characters in all.
    for (int i = 0; i < 20; ++i) korean += QString::fromUtf8("\xEC\x9E\x90\xEB\xA7\x89 ");
    EXPECT_GE(deleteTags(korean, CaptionFormat::SubRip).count(QLatin1Char('\n')), 1);
}

}  // namespace
