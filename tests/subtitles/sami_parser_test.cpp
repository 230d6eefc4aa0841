/*
 * Feeds short SAMI texts to the parser and compares what comes back, flattened to class, start key
 * and plain caption text, with a table of expected maps. A table row becomes one parameterised
 * test, which also demands the blank caption in the classes that were found. Two separate tests
 * cover what the flattened form hides or the table cannot hold: the numeric order of the keys, and
 * the limit on the number of classes, for which the input is built in a loop.
 */
#include "subtitles/sami_parser.h"

#include <gtest/gtest.h>

using namespace captions;

namespace {

// Decoding as UTF-8 turns the escaped bytes of the Korean row into characters before the parser
// sees them; k() decodes the expected texts in the same way, so both sides compare as characters.
SamiClasses parse(const char* utf8) { return parsingSmiFileToLocalTimeContent(QString::fromUtf8(utf8), {}); }

// Class -> key -> caption text, the blank-caption key left out.
using Texts = std::map<QString, std::map<QString, QString>>;

Texts textsOf(const SamiClasses& classes) {
    Texts texts;
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        // The outer entry is made before the captions are looked at, so a class holding nothing
        // but the blank caption still shows up with an empty map and makes an unexpected class
        // fail the comparison.
        auto& byKey = texts[it.key()];
        for (auto record = it.value().cbegin(); record != it.value().cend(); ++record) {
            // Keys stay text here. A number would lose the difference between "1500" and "1500
            // End=2000", which one of the rows depends on.
            if (record.key() != blankCaptionKey()) byKey[record.key()] = record.value().foreText.text();
        }
    }
    return texts;
}

struct SamiCase {
    const char* name;
    const char* file;
    Texts expected;
};

class SamiParserTest : public ::testing::TestWithParam<SamiCase> {};

// For rows that expect an empty map, the comparison is the whole test: with no classes found, the
// loop below does not run.
TEST_P(SamiParserTest, Parses) {
    const SamiCase& c = GetParam();
    const SamiClasses classes = parse(c.file);
    EXPECT_EQ(textsOf(classes), c.expected) << c.name;
    for (const TimeCodeDictionary& dictionary : classes) {
        // This has to stop the test on failure, because value() on a missing key returns a default
        // record and the next check would then report a misleading text difference.
        ASSERT_TRUE(dictionary.contains(blankCaptionKey())) << c.name;
        EXPECT_EQ(dictionary.value(blankCaptionKey()).foreText.text(), QStringLiteral(" ")) << c.name;
    }
}

QString k(const char* s) { return QString::fromUtf8(s); }

// Two pairs of rows are easiest to misread. A class "kr cc" is upper-cased to "KR CC"; it joins
// KRCC if the file has that class, and otherwise keeps its blank. As for broken later syncs, an
// unclosed "<SYNC Start=3" ends the caption before it normally, so "b" at 2 is kept, while a
// closed "<SYNC End=3>" without a start loses "b" as well as "c", leaving just "a" at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SamiParserTest,
    ::testing::Values(
        SamiCase{"two syncs and the body end",
                 "<SAMI><BODY>\n<SYNC Start=1000><P Class=KRCC>Hello\n<SYNC Start=2000><P Class=KRCC>&nbsp;\n</BODY></SAMI>",
                 {{k("KRCC"), {{k("1000"), k("Hello")}, {k("2000"), k(" ")}}}}},
        SamiCase{"letter case of tags and attributes", "<sync START=1000><p cLaSs=krcc>Hi",
                 {{k("KRCC"), {{k("1000"), k("Hi")}}}}},
        SamiCase{"quoted start value", "<SYNC Start=\"1500\"><P Class=KRCC>x", {{k("KRCC"), {{k("1500"), k("x")}}}}},
        SamiCase{"further attributes stay in the key", "<SYNC Start=1500 End=2000><P Class=KRCC>x",
                 {{k("KRCC"), {{k("1500 End=2000"), k("x")}}}}},
        SamiCase{"blank class name joins the existing blank-free class",
                 "<SYNC Start=1><P Class=KRCC>a<SYNC Start=2><P Class=\"kr cc\">b",
                 {{k("KRCC"), {{k("1"), k("a")}, {k("2"), k("b")}}}}},
        SamiCase{"blank class name stays when no such class exists", "<SYNC Start=2><P Class=\"kr cc\">b",
                 {{k("KR CC"), {{k("2"), k("b")}}}}},
        SamiCase{"sync without paragraph: text belongs to the class, starts after the tag",
                 "<SYNC Start=1000><P Class=ENCC>A<SYNC Start=2000>B<SYNC Start=3000><P Class=ENCC>C",
                 {{k("ENCC"), {{k("1000"), k("A")}, {k("2000"), k("B")}, {k("3000"), k("C")}}}}},
        SamiCase{"first sync without paragraph takes the file's first class",
                 "<SYNC Start=500>pre<SYNC Start=1000><P Class=ENCC>A",
                 {{k("ENCC"), {{k("500"), k("pre")}, {k("1000"), k("A")}}}}},
        SamiCase{"sync without paragraph among several classes goes to every class",
                 "<SYNC Start=1><P Class=KRCC>k<SYNC Start=1><P Class=ENCC>e<SYNC Start=5>&nbsp;<SYNC Start=9><P Class=ENCC>x",
                 {{k("ENCC"), {{k("1"), k("e")}, {k("5"), k(" ")}, {k("9"), k("x")}}},
                  {k("KRCC"), {{k("1"), k("k")}, {k("5"), k(" ")}}}}},
        SamiCase{"no paragraph anywhere gives nothing", "<SYNC Start=1000>text", {}},
        SamiCase{"no sync gives nothing", "<SAMI><P Class=KRCC>text</SAMI>", {}},
        SamiCase{"same start twice: the later replaces", "<SYNC Start=1><P Class=A>one<SYNC Start=1><P Class=A>two",
                 {{k("A"), {{k("1"), k("two")}}}}},
        SamiCase{"text after the body end is ignored", "<SYNC Start=1><P Class=A>last</BODY>junk<i>more",
                 {{k("A"), {{k("1"), k("last")}}}}},
        SamiCase{"paragraphs of two classes in one sync: each to its own",
                 "<SYNC Start=1><P Class=KRCC>k<P Class=ENCC>e<SYNC Start=2><P Class=ENCC>x",
                 {{k("ENCC"), {{k("1"), k("e")}, {k("2"), k("x")}}}, {k("KRCC"), {{k("1"), k("k")}}}}},
        SamiCase{"two languages per sync, as Korean files have them",
                 "<SYNC Start=1000>\n<P Class=KRCC>\xec\x95\x88\xeb\x85\x95\n<P Class=ENCC>Hello\n"
                 "<SYNC Start=2000>\n<P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;\n</BODY>",
                 {{k("ENCC"), {{k("1000"), k("Hello")}, {k("2000"), k(" ")}}},
                  {k("KRCC"), {{k("1000"), k("\xec\x95\x88\xeb\x85\x95")}, {k("2000"), k(" ")}}}}},
        SamiCase{"two paragraphs of one class in one sync are two lines",
                 "<SYNC Start=1><P Class=ENCC>one</P><P Class=ENCC>two", {{k("ENCC"), {{k("1"), k("one\ntwo")}}}}},
        SamiCase{"a class name ends at a blank, a quote or the tag's end",
                 "<SYNC Start=1><P Class=KRCC ID=Normal>k<P Class='ENCC'>e<P class=JPCC>j",
                 {{k("ENCC"), {{k("1"), k("e")}}}, {k("JPCC"), {{k("1"), k("j")}}}, {k("KRCC"), {{k("1"), k("k")}}}}},
        SamiCase{"a paragraph without a class goes to every class",
                 "<SYNC Start=1><P Class=ENCC>e<SYNC Start=2><P>all", {{k("ENCC"), {{k("1"), k("e")}, {k("2"), k("all")}}}}},
        SamiCase{"a tag that only begins like a paragraph is none",
                 "<SYNC Start=1><P Class=ENCC>e<param name=x>f", {{k("ENCC"), {{k("1"), k("ef")}}}}},
        SamiCase{"broadcaster style: indented text, break tags, named references",
                 "<SYNC Start=1000><P Class=ENCC>\r\n        &lt;LAUGHING &amp; WHOOPS!&gt;<br/>\r\n"
                 "        SECOND&nbsp;LINE &quot;QUOTED&quot;\r\n<SYNC Start=2000><P Class=ENCC>&nbsp;",
                 {{k("ENCC"), {{k("1000"), k("<LAUGHING & WHOOPS!>\nSECOND LINE \"QUOTED\"")}, {k("2000"), k(" ")}}}}},
        SamiCase{"head is never read", "<HEAD><STYLE>.ENCC {Name:English}</STYLE><P Class=XX></HEAD><SYNC Start=1><P Class=KRCC>k",
                 {{k("KRCC"), {{k("1"), k("k")}}}}},
        SamiCase{"a later sync without a closing bracket drops it and what follows",
                 "<SYNC Start=1><P Class=A>a<SYNC Start=2><P Class=A>b<SYNC Start=3",
                 {{k("A"), {{k("1"), k("a")}, {k("2"), k("b")}}}}},
        SamiCase{"a later sync without start drops the current caption",
                 "<SYNC Start=1><P Class=A>a<SYNC Start=2><P Class=A>b<SYNC End=3><P Class=A>c", {{k("A"), {{k("1"), k("a")}}}}}));

TEST(SamiParserTest, KeysKeepTheirTextAndContentKeepsItsMarkupForStyling) {
    // The value has a blank before its quotes, a blank behind them and a leading zero. Blanks and
    // quotes go, the zero stays, so the key is "01500" and a lookup with "1500" would miss it.
    const SamiClasses classes = parse("<SYNC Start= \"01500\" ><P Class=ENCC><font color=red>Hi</font><br>there");
    ASSERT_TRUE(classes.contains(QStringLiteral("ENCC")));
    // value() returns a temporary; binding it to a const reference keeps it alive until the end of
    // the test.
    const TimeCodeDictionary& dictionary = classes.value(QStringLiteral("ENCC"));
    ASSERT_TRUE(dictionary.contains(QStringLiteral("01500")));
    // The font tags leave no trace in the plain text, and the break tag becomes a line feed.
    EXPECT_EQ(dictionary.value(QStringLiteral("01500")).foreText.text(), QStringLiteral("Hi\nthere"));
    // Sorting works on numbers, not on the key text: "01500" is read as 1500, and the blank
    // caption's large negative time puts it in front.
    EXPECT_EQ(SortedKeys::of(dictionary).values, (std::vector<qint64>{-900000000, 1500}));
}

TEST(SamiParserTest, KeepsAtMostTheLimitOfClasses) {
    QString file;
    // The loop includes the limit itself, so it writes one class more than may be kept. A single
    // arg() call fills all three places with the same number: i = 0 gives "<SYNC Start=1><P
    // Class=C1>c1".
    for (int i = 0; i <= kMaxSamiClasses; ++i) file += QStringLiteral("<SYNC Start=%1><P Class=C%1>c%1").arg(i + 1);
    const SamiClasses classes = parsingSmiFileToLocalTimeContent(file, {});
    ASSERT_EQ(classes.size(), kMaxSamiClasses);
    EXPECT_TRUE(classes.contains(QStringLiteral("C1")));
    // The class that goes missing is the last one to appear; a full result does not push out
    // earlier classes.
    EXPECT_FALSE(classes.contains(QStringLiteral("C%1").arg(kMaxSamiClasses + 1)));
    // The last class admitted must also have its caption, not just its name. Its start equals its
    // number, so the limit serves as the key too.
    EXPECT_EQ(classes.value(QStringLiteral("C%1").arg(kMaxSamiClasses)).value(QString::number(kMaxSamiClasses)).foreText.text(),
              QStringLiteral("c%1").arg(kMaxSamiClasses));
}

}  // namespace
