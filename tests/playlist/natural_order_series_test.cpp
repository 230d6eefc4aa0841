/*
 * Tests the two rules that shape a playlist: the order of names and whether two files belong to
 * one series. The order is checked first on plain strings, then on URLs, where the last path
 * component decides. The series rule builds on names reduced by removeAllNumbers, so its cases are
 * easiest to read after the table of reductions.
 */
#include "platform/natural_order.h"
#include "playlist/folder_listing.h"
#include "playlist/series_rule.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase {
    const char* before;
    const char* after;
};

TEST(NaturalOrder, SortsAsAFileManagerDoes) {
    const OrderCase cases[] = {
        {"Ep 2", "Ep 10"},          {"ep 9.mkv", "EP 10.mkv"}, {"Show.S01E02.mkv", "Show.S01E10.mkv"},
        {"a.mkv", "B.mkv"},         {"File 1", "file 1 b"},    {"x9y", "x10y"},
    };
    for (const OrderCase& c : cases) {
        EXPECT_LT(localizedStandardCompare(QString::fromUtf8(c.before), QString::fromUtf8(c.after)), 0)
            << c.before << " / " << c.after;
        // Compares the swapped pair too, since a comparison that is not antisymmetric could not be
        // used for sorting.
        EXPECT_GT(localizedStandardCompare(QString::fromUtf8(c.after), QString::fromUtf8(c.before)), 0);
    }
}

TEST(NaturalOrder, CollatorTiesAreBrokenSoSortsAreStable) {
    // The collator alone treats names differing in case as equal; the full comparison tells them
    // apart and gives 0 only for identical text.
    EXPECT_EQ(naturalCollatorCompare(QStringLiteral("Show"), QStringLiteral("show")), 0);
    EXPECT_NE(localizedStandardCompare(QStringLiteral("Show"), QStringLiteral("show")), 0);
    EXPECT_EQ(localizedStandardCompare(QStringLiteral("Show"), QStringLiteral("Show")), 0);
}

TEST(NaturalOrder, UrlsSortByLastComponent) {
    QList<QUrl> urls = {QUrl::fromLocalFile("/a/Ep 10.mkv"), QUrl::fromLocalFile("/z/Ep 2.mkv"),
                        QUrl::fromLocalFile("/b/ep 1.mkv")};
    sortURLsInNaturalOrder(urls);
    EXPECT_EQ(urls.at(0).path(), "/b/ep 1.mkv");
    EXPECT_EQ(urls.at(1).path(), "/z/Ep 2.mkv");
    EXPECT_EQ(urls.at(2).path(), "/a/Ep 10.mkv");
}

TEST(RemoveAllNumbers, BlanksDigitsAndSeparatorsAndDropsTheFirstBracket) {
    const struct {
        const char* name;
        const char* reduced;
    } cases[] = {
        {"[HD] Tale_02.e9", " Tale    e "},
        {"Show.S01E05.720p", "Show S  E      p"},
        {"[Grp] Show - 01", " Show     "},
        {"[01]", ""},
        {"01", "  "},
        {"a[b]c[d]", "ac[d]"},
        {"no close [x", "no close [x"},
        {"]x[", "]x["},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removeAllNumbers(QString::fromUtf8(c.name)), QString::fromUtf8(c.reduced)) << c.name;
    // Blanks are not merged: the 15 characters lose the 4 of "[HD]", and each digit or separator
    // leaves one blank, which makes 11.
    EXPECT_EQ(removeAllNumbers(QStringLiteral("[HD] Tale_02.e9")).size(), 11);
}

// "[01]" reduces to nothing and pairs with "Anything", while "01" keeps two blanks and does not.
// The two "720p" names reduce to texts that differ only in case and still match, but "Alpha one"
// and "alpha two" do not.
TEST(IsSeries, DecidesFromTheReducedNames) {
    const struct {
        const char* a;
        const char* b;
        bool series;
    } cases[] = {
        {"[01].mkv", "Anything.mkv", true},
        {"01.mkv", "Anything.mkv", false},
        {"01.mkv", "02.mkv", true},
        {"01.mkv", "_x.mkv", true},
        {"Show.S01E05.720p.mkv", "show.s01e06.720p.mkv", true},
        {"[Grp] Show - 01.mkv", "[Grp] Show - 02.mkv", true},
        {"Alpha one.mkv", "Alpha two.mkv", true},
        {"Alpha one.mkv", "alpha two.mkv", false},
        {"Show.S01E01.mkv", "Other.mkv", false},
        {"Show.S01E01.mkv", "Showcase.mkv", false},
        {"Show.mkv", "Show Extra.mkv", true},
    };
    for (const auto& c : cases) {
        const QUrl a = QUrl::fromLocalFile(QStringLiteral("/m/") + QString::fromUtf8(c.a));
        const QUrl b = QUrl::fromLocalFile(QStringLiteral("/m/") + QString::fromUtf8(c.b));
        EXPECT_EQ(isSeries(a, b), c.series) << c.a << " / " << c.b;
    }
}

}  // namespace
