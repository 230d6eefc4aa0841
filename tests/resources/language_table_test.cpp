// Sound-track language codes as muxers write them, in every form, read as the
// inspector shows them.
#include "controller/iso639_codes.h"

#include <gtest/gtest.h>

namespace {

// A null human makes the test expect a null string from both lookups, and three is then not read.
struct Case {
    const char* code;
    const char* human;  // nullptr: not in the tables
    const char* three;
};

// Different spellings of one language must meet in one answer: deu, ger, de and GER all give
// German and deu.
const Case kCases[] = {
    {"deu", "German", "deu"},          // terminology code
    {"ger", "German", "deu"},          // bibliographic code
    {"de", "German", "deu"},           // two-letter code
    {"GER", "German", "deu"},          // any case
    {"fre", "French", "fra"},
    {"chi", "Chinese", "zho"},
    {"scr", "Croatian", "hrv"},        // old bibliographic spelling
    {"nla", "Dutch", "nld"},
    {"wel", "Welsh", "cym"},
    {"kor", "Korean", "kor"},
    {"ko", "Korean", "kor"},
    {"abk", "Abkhazian", "abk"},       // first row
    {"zu", "Zulu", "zul"},             // last language row
    {"nob", "Bokmål, Norwegian", "nob"},
    {"vo", "Volapük", "vol"},
    {"und", "Undetermined", "und"},
    {"-  ", "-", "-  "},
    {"xx", nullptr, nullptr},
    {"qaa", nullptr, nullptr},
    {"", nullptr, nullptr},
    {"en ", nullptr, nullptr},         // no trimming: "en " is no code
    {"german", nullptr, nullptr},
};

TEST(LanguageTable, CodesInEveryFormReadAsTheirLanguage) {
    const ISO639Tables tables = setupISO639Code();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromUtf8(c.code);
        // One function serves both lookups; its last argument picks which form of the language
        // comes back.
        const QString human = validStringOfISO639Code(tables, code, QStringLiteral("human"));
        const QString three = validStringOfISO639Code(tables, code, QStringLiteral("code"));
        if (c.human == nullptr) {
            // isNull is stricter than isEmpty: an empty but non-null string would fail here.
            EXPECT_TRUE(human.isNull());
            EXPECT_TRUE(three.isNull());
        } else {
            EXPECT_EQ(human, QString::fromUtf8(c.human));
            EXPECT_EQ(three, QString::fromUtf8(c.three));
        }
    }
}

TEST(LanguageTable, ThreeParallelListsWithUniqueCodes) {
    const ISO639Tables tables = setupISO639Code();
    // One index stands for the same language in all three lists, so their lengths must agree. A
    // mismatch stops the test before at() reads fixed rows.
    ASSERT_EQ(tables.codeISO639Eng.size(), qsizetype(kISO639LanguageCount));
    ASSERT_EQ(tables.codeISO639Three.size(), qsizetype(kISO639LanguageCount));
    ASSERT_EQ(tables.codeISO639Two.size(), qsizetype(kISO639LanguageCount));
    // removeDuplicates changes the list it is called on, hence the copies of the const tables. It
    // returns the number of entries removed, so 0 means that each entry occurs once.
    EXPECT_EQ(QStringList(tables.codeISO639Eng).removeDuplicates(), 0);
    EXPECT_EQ(QStringList(tables.codeISO639Three).removeDuplicates(), 0);
    EXPECT_EQ(QStringList(tables.codeISO639Two).removeDuplicates(), 0);
    EXPECT_EQ(tables.codeISO639Eng.at(184), QStringLiteral("Undetermined"));
    // Undetermined has two blanks for a two-letter code and the next row a dash and a blank, so
    // these fillers still pass the uniqueness check above.
    EXPECT_EQ(tables.codeISO639Two.at(184), QStringLiteral("  "));
    EXPECT_EQ(tables.codeISO639Two.at(185), QStringLiteral("- "));
}

}  // namespace
