/*
 * Checks the way from the bytes of a caption file to its text. A position in the encoding menu
 * maps to an index in the encoding list, and openingEncodingsForMenuPosition turns the position
 * into the ordered candidates that decodeCaptionText and MySubtitle::openCandidate receive. Strict
 * decoding by a single encoding is tested first, then the choice among encodings for a whole file,
 * and last the loading of real files. Test bytes come from the iconv program, from Qt or from the
 * helpers here, not from the decoder under test, so iconv must be installed.
 */
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"
#include "subtitles/text_decoding.h"

#include "caption_test_support.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace captions;

namespace {

// The list index is the position less the separators before it. Separators stand at 2, 8, 19 and
// 33, so position 20 has three before it and gives 17, while position 34 has four and gives 30.
TEST(EncodingMenuTest, MenuPositionsSkipTheFourSeparators) {
    struct Case {
        int position;
        int listIndex;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{7, 6}, Case{9, 7}, Case{18, 16}, Case{20, 17},
                   Case{32, 29}, Case{34, 30}, Case{35, 31}}) {
        EXPECT_EQ(encodingListIndexForMenuPosition(c.position), c.listIndex) << c.position;
        // The mapping must also run backwards. No separator is among the cases, since it has no
        // list index to return from.
        EXPECT_EQ(menuPositionForEncodingListIndex(c.listIndex), c.position) << c.listIndex;
    }
    // A stored position outside the menu falls back to the default, code page 949.
    EXPECT_EQ(encodingListIndexForMenuPosition(36), 2);
    // Index 2 is the entry at menu position 3, because one separator precedes it.
    EXPECT_EQ(encodingListIndexForMenuPosition(-1), 2);
}

TEST(EncodingMenuTest, HasThirtySixItemsWithSeparatorsWhereExpected) {
    const std::vector<EncodingMenuItem> items = encodingMenuItems();
    // The loop below indexes 36 items without a check, so a different size must end the test here.
    ASSERT_EQ(items.size(), 36u);
    std::vector<int> separators;
    std::vector<int> indexes;
    for (int p = 0; p < 36; ++p) {
        if (items[std::size_t(p)].separator) separators.push_back(p);
        else indexes.push_back(items[std::size_t(p)].listIndex);
    }
    EXPECT_EQ(separators, (std::vector<int>{2, 8, 19, 33}));
    ASSERT_EQ(indexes.size(), 32u);
    // The 36 items less four separators leave 32 encodings, and they must appear in list order:
    // the i-th one that is no separator carries index i.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(indexes[std::size_t(i)], i);
}

TEST(EncodingMenuTest, TitlesFollowTheThreeShorteningRules) {
    EXPECT_EQ(encodingMenuTitle(0), QStringLiteral("UTF-8"));
    EXPECT_EQ(encodingMenuTitle(1), QStringLiteral("UTF-16"));
    // The trailing blank is part of the expected title.
    EXPECT_EQ(encodingMenuTitle(2), QStringLiteral("Korean "));
    EXPECT_EQ(encodingMenuTitle(17), QStringLiteral("Western\u30FBISO Latin 1"));
    QStringList titles;
    // Trimming first means that two titles differing only in outer blanks count as the same.
    for (int i = 0; i < kCaptionEncodingCount; ++i) titles.append(encodingMenuTitle(i).trimmed());
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), kCaptionEncodingCount) << "every menu title is told apart";
}

TEST(EncodingMenuTest, OpeningTriesUtf8TheChoiceAndUtf16) {
    // UTF-8 comes first, then the chosen encoding, and UTF-16 last. Position 3 is index 2, hence
    // 0, 2, 1.
    EXPECT_EQ(openingEncodingsForMenuPosition(3), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(openingEncodingsForMenuPosition(20), (std::vector<int>{0, 17, 1}));
}

// One sample per encoding: UTF-8 text of characters that encoding has.
struct Sample {
    int listIndex;
    const char* utf8;
};

// There is one row for each list index from 0 to 31. Some literals are split because a hexadecimal
// escape takes every hexadecimal digit after it: without the split, \xB3 would swallow the letter
// d.
const Sample kSamples[] = {
    {0, "caf\xC3\xA9 \xED\x95\x9C"}, {1, "caf\xC3\xA9 \xED\x95\x9C"},
    {2, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"}, {3, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\x8B\xE3\x81\xAA"},
    {4, "\xE4\xB8\xAD\xE6\x96\x87"}, {5, "\xE4\xB8\xAD\xE6\x96\x87\xE7\xB9\x81\xE9\xAB\x94"},
    {6, "Vi\xE1\xBB\x87t"}, {7, "caf\xC3\xA9 \xE2\x82\xAC"}, {8, "\xC5\x82\xC3\xB3" "d\xC5\xBA"},
    {9, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}, {10, "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xB1"},
    {11, "\xC4\x9F\xC3\xBC\xC5\x9F"}, {12, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"}, {13, "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"},
    {14, "\xC4\x81\xC5\xA1"}, {15, "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1"}, {16, "\xC3\xB8\xC3\xA6\xC3\xA5"},
    {17, "caf\xC3\xA9"}, {18, "\xC4\xA7\xC4\x9D"}, {19, "\xE2\x82\xAC\xC5\x93"}, {20, "\xC5\x82\xC3\xB3" "d\xC5\xBA"},
    {21, "\xC4\x81\xC4\xA3"}, {22, "\xD0\x9F\xD1\x80\xD0\xB8"}, {23, "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xB1"},
    {24, "\xC4\x9F\xC3\xBC\xC5\x9F"}, {25, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"}, {26, "\xD9\x85\xD8\xB1\xD8\xAD"},
    {27, "\xC4\x81\xC5\xA1\xE2\x80\x9D"}, {28, "\xE0\xB8\xAA\xE0\xB8\xA7"}, {29, "\xC4\x91\xC5\xA7"},
    {30, "\xE1\xBA\x80\xC5\xB5"}, {31, "\xC8\x99\xC8\x9B"},
};

// Returns an empty array when iconv reports failure, for instance when the target encoding lacks a
// character. Callers must check for that, as an empty input would make a decoding test
// meaningless.
QByteArray encodeWithIconv(const QString& text, const char* iconvName) {
    // The decoder is our only code under test: encode with the system's iconv tool.
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                            QString::fromLatin1(iconvName)});
    process.write(text.toUtf8());
    // iconv reads its standard input to the end. Without this close it would keep waiting for
    // more, and waitForFinished would return only at its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

TEST(StrictDecodingTest, EveryEncodingDecodesASampleWrittenInIt) {
    // A new encoding in the list needs a sample here, or this count fails.
    ASSERT_EQ(std::size(kSamples), std::size_t(kCaptionEncodingCount));
    for (const Sample& sample : kSamples) {
        const QString text = QString::fromUtf8(sample.utf8);
        const char* name = captionEncoding(sample.listIndex).iconvName;
        const QByteArray bytes = encodeWithIconv(text, name);
        ASSERT_FALSE(bytes.isEmpty()) << name;
        const std::optional<QString> decoded = decodeStrict(bytes, name);
        // The optional must hold a value before it is dereferenced below, so this one ends the
        // test on failure.
        ASSERT_TRUE(decoded.has_value()) << name;
        EXPECT_EQ(*decoded, text) << name;
    }
}

// Strict means that one bad sequence rejects the whole input, with no replacement character and no
// partial text. An unknown encoding name gives the same empty result.
TEST(StrictDecodingTest, InvalidOrTruncatedSequencesFailTheEncoding) {
    EXPECT_FALSE(decodeStrict(QByteArray("ok \xC3", 4), "UTF-8"));          // truncated
    EXPECT_FALSE(decodeStrict(QByteArray("\xC0\xAF"), "UTF-8"));             // overlong
    EXPECT_FALSE(decodeStrict(QByteArray("\xED\xA0\x80"), "UTF-8"));         // a surrogate
    EXPECT_FALSE(decodeStrict(QByteArray("a\x81"), "CP1252"));               // unassigned byte
    EXPECT_FALSE(decodeStrict(QByteArray("\xB0"), "CP949"));                 // lead byte alone
    EXPECT_FALSE(decodeStrict(QByteArray("x"), "NO-SUCH-ENCODING"));
}

TEST(StrictDecodingTest, Cp949ReadsHangulOutsideEucKr) {
    // U+BDC1 and U+AC02 are not among the 2,350 syllables of EUC-KR.
    const QString text = QString::fromUtf8("\xEB\xB7\x81\xEA\xB0\x82");
    const QByteArray bytes = encodeWithIconv(text, "CP949");
    ASSERT_FALSE(bytes.isEmpty());
    // Both lead bytes lie below EUC-KR's range: only Unified Hangul Code has them.
    ASSERT_EQ(bytes.size(), 4);
    // Each syllable takes two bytes, so bytes 0 and 2 are the lead bytes. The cast matters where
    // char is signed: a byte above 0x7F would be negative there and pass the comparison whatever
    // its value.
    EXPECT_LT(uchar(bytes[0]), 0xA1);
    EXPECT_LT(uchar(bytes[2]), 0xA1);
    ASSERT_TRUE(decodeStrict(bytes, "CP949"));
    EXPECT_EQ(*decodeStrict(bytes, "CP949"), text);
}

TEST(StrictDecodingTest, ByteOrderMarksAreDropped) {
    EXPECT_EQ(*decodeStrict(QByteArray("\xEF\xBB\xBFhi"), "UTF-8"), QStringLiteral("hi"));
    // The explicit length is needed because the text contains zero bytes; without it QByteArray
    // would stop at the first one.
    EXPECT_EQ(*decodeStrict(QByteArray("\xFF\xFEh\0i\0", 6), "UTF-16"), QStringLiteral("hi"));
    // Without a mark, glibc reads UTF-16 little-endian, as Windows writes it.
    EXPECT_EQ(*decodeStrict(QByteArray("h\0i\0", 4), "UTF-16"), QStringLiteral("hi"));
    EXPECT_EQ(*decodeStrict(QByteArray("\xFE\xFF\0h\0i", 6), "UTF-16"), QStringLiteral("hi"));
}

// --- Choosing the encoding of a whole file ---------------------------------

// Menu positions: 3 chooses code page 949 (the default), 20 ISO 8859-1, which
// accepts any byte string.
constexpr int kCp949Position = 3;
constexpr int kLatin1Position = 20;

// The last syllable is U+BDC1, one of those outside EUC-KR used above, so the sample needs the
// full code page 949.
const QString kHangul = QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80 \xEB\xB7\x81");
// Built from kHangul, so it must stay below it: constants in one file are initialised in the order
// they are written.
const QString kCue = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\n") + kHangul + QStringLiteral("\n");

// The bytes of each unit (each code point), least significant first when littleEndian.
QByteArray unitBytes(const std::vector<char32_t>& units, int width, bool littleEndian) {
    QByteArray bytes;
    // Each step takes one byte by shifting. U+D55C at width 2 gives 5C D5 when little-endian and
    // D5 5C otherwise, where the shift starts at the highest byte. No mark is added; the cases put
    // one in front themselves.
    for (char32_t unit : units)
        for (int i = 0; i < width; ++i) bytes += char((unit >> (8 * (littleEndian ? i : width - 1 - i))) & 0xFF);
    return bytes;
}

// Works on UTF-16 code units, so a character outside the basic plane gives two units, its
// surrogate pair.
QByteArray utf16(const QString& text, bool littleEndian) {
    std::vector<char32_t> units;
    for (QChar unit : text) units.push_back(unit.unicode());
    return unitBytes(units, 2, littleEndian);
}

// toUcs4 joins surrogate pairs first, so each code point becomes exactly one unit of four bytes.
QByteArray utf32(const QString& text, bool littleEndian) {
    const QList<uint> points = text.toUcs4();
    return unitBytes(std::vector<char32_t>(points.begin(), points.end()), 4, littleEndian);
}

// Many Hangul syllables, so that one stray byte is under a hundredth of the
// multi-byte sequences.
QString longHangulCue() {
    // The number and time lines take 2 + 30 = 32 bytes, and each of the 120 syllables takes three
    // in UTF-8. The byte offsets used in the cases rest on this, so a changed heading moves them.
    QString text = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\n");
    for (int i = 0; i < 120; ++i) text += QChar(char16_t(0xAC00 + i));
    return text + QStringLiteral("\n");
}

// One file content with the menu choice in force and the expected outcome. A null text leaves the
// decoded text unchecked, though encoding and replaced still are checked.
struct DecodingCase {
    const char* name;
    QByteArray bytes;
    int menuPosition;
    const char* encoding;  // nullptr: no encoding reads it
    QString text;          // checked when an encoding reads it
    qsizetype replaced;
};

// Pairs of cases mark the limits. One stray byte among 120 syllables is still UTF-8, three are
// not. With a byte order mark, a stray byte is accepted even among three syllables, whereas
// without a mark a zero byte among as few leaves no encoding at all.
std::vector<DecodingCase> decodingCases() {
    const QByteArray cp949 = encodeWithIconv(kCue, "CP949");
    const QByteArray latin1 = encodeWithIconv(QStringLiteral("caf\u00E9 na\u00EFve"), "ISO-8859-1");
    QByteArray oneStray = longHangulCue().toUtf8();
    // Offset 41 is the 32 bytes of heading plus three syllables of three bytes, so the stray byte
    // falls between two syllables and damages neither.
    oneStray.insert(41, '\xA9');  // a lone continuation byte after three syllables
    QString oneStrayText = longHangulCue();
    // The stray byte must show as one U+FFFD in the same place, after the third syllable, with the
    // neighbouring text intact.
    oneStrayText.insert(oneStrayText.indexOf(QChar(0xAC00)) + 3, QChar(0xFFFD));
    QByteArray manyStray = oneStray;
    // Offset 60 again lies between two syllables, but 80 lies inside one, just after its lead
    // byte. The damage is now more than a hundredth of the sequences.
    manyStray.insert(60, '\xFF');
    manyStray.insert(80, '\xFE');
    const QByteArray junk("\x81\xFF\x93\xFE\xC0\x80\xFF\x81", 8);  // even length, no zero byte
    // Zero bytes stand at the even offsets 0, 2 and 8 and at the odd offsets 5, 7 and 9, so they
    // favour neither byte order. The length is given because the first byte is already zero.
    const QByteArray zeroJunk("\0\x01\0\x02\x03\0\x04\0\0\0", 10);  // zero bytes on both sides
    const QString cueWithNul = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nnul") + QChar(u'\0') + kHangul;
    return {
        {"CP949 without a mark", cp949, kCp949Position, "CP949", kCue, 0},
        {"CP949 with Latin 1 chosen is Latin 1", cp949, kLatin1Position, "ISO-8859-1", QString(), 0},
        {"UTF-8", kCue.toUtf8(), kLatin1Position, "UTF-8", kCue, 0},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + kCue.toUtf8(), kCp949Position, "UTF-8", kCue, 0},
        {"UTF-8 with one stray byte", oneStray, kCp949Position, "UTF-8", oneStrayText, 1},
        {"UTF-8 with one stray byte and Latin 1 chosen", oneStray, kLatin1Position, "UTF-8", oneStrayText, 1},
        {"UTF-8 with three stray bytes is not UTF-8", manyStray, kLatin1Position, "ISO-8859-1", QString(), 0},
        {"Latin 1 is not UTF-8 with stray bytes", latin1, kLatin1Position, "ISO-8859-1",
         QStringLiteral("caf\u00E9 na\u00EFve"), 0},
        {"UTF-8 with a mark and a stray byte", "\xEF\xBB\xBF" + kCue.toUtf8() + "\xC3", kLatin1Position, "UTF-8",
         kCue + QChar(0xFFFD), 1},
        {"UTF-16 LE with a mark, Latin 1 chosen", "\xFF\xFE" + utf16(kCue, true), kLatin1Position, "UTF-16LE", kCue, 0},
        {"UTF-16 BE with a mark, Latin 1 chosen", "\xFE\xFF" + utf16(kCue, false), kLatin1Position, "UTF-16BE", kCue,
         0},
        {"UTF-16 LE with a mark, code page 949 chosen", "\xFF\xFE" + utf16(kCue, true), kCp949Position, "UTF-16LE",
         kCue, 0},
        {"UTF-16 LE without a mark", utf16(kCue, true), kLatin1Position, "UTF-16LE", kCue, 0},
        {"UTF-16 BE without a mark", utf16(kCue, false), kCp949Position, "UTF-16BE", kCue, 0},
        {"UTF-16 LE with a mark and a lone surrogate", "\xFF\xFE" + utf16(kCue, true) + QByteArray("\x00\xD8", 2),
         kCp949Position, "UTF-16LE", kCue + QChar(0xFFFD), 1},
        {"UTF-32 LE with a mark", QByteArray("\xFF\xFE\0\0", 4) + utf32(kCue, true), kLatin1Position, "UTF-32LE",
         kCue, 0},
        {"UTF-32 BE with a mark", QByteArray("\0\0\xFE\xFF", 4) + utf32(kCue, false), kCp949Position, "UTF-32BE",
         kCue, 0},
        {"UTF-8 with a zero byte among many syllables", longHangulCue().toUtf8() + QByteArray("\0", 1),
         kCp949Position, "UTF-8", longHangulCue() + QChar(0xFFFD), 1},
        {"a lone zero byte among few syllables is no UTF-8", cueWithNul.toUtf8(), kCp949Position, nullptr, QString(),
         0},
        {"binary junk", junk, kCp949Position, nullptr, QString(), 0},
        {"binary junk with Latin 1 chosen", junk, kLatin1Position, "ISO-8859-1", QString(), 0},
        {"zero bytes on both sides are no UTF-16", zeroJunk, kCp949Position, "CP949", QString(), 0},
    };
}

TEST(CaptionTextDecodingTest, TheStrongestEvidenceDecides) {
    for (const DecodingCase& c : decodingCases()) {
        // An empty input here means that iconv failed while the cases were built, not that the
        // decoder did.
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        const std::optional<DecodedCaptionText> decoded =
            decodeCaptionText(c.bytes, openingEncodingsForMenuPosition(c.menuPosition));
        // A null encoding expects no result at all, so the checks below, which dereference it, are
        // skipped.
        if (!c.encoding) {
            EXPECT_FALSE(decoded.has_value()) << c.name << ": read as " << (decoded ? decoded->iconvName : "");
            continue;
        }
        ASSERT_TRUE(decoded.has_value()) << c.name;
        // Compares the characters of the names; comparing the two pointers would depend on where
        // the literals are stored.
        EXPECT_STREQ(decoded->iconvName, c.encoding) << c.name;
        if (!c.text.isNull()) {
            EXPECT_EQ(decoded->text, c.text) << c.name;
        }
        EXPECT_EQ(decoded->replacedUnits, c.replaced) << c.name;
    }
}

TEST(CaptionTextDecodingTest, UnicodeFormsOutsideTheListAreNotGuessed) {
    // Only the chosen encoding: UTF-16 without a mark is not tried, a mark still is.
    const std::vector<int> latin1Only{encodingListIndexForMenuPosition(kLatin1Position)};
    // ISO 8859-1 accepts any bytes, the zero bytes of UTF-16 included, so as the only candidate it
    // wins over the unmarked text.
    const std::optional<DecodedCaptionText> unmarked = decodeCaptionText(utf16(kCue, true), latin1Only);
    ASSERT_TRUE(unmarked.has_value());
    EXPECT_STREQ(unmarked->iconvName, "ISO-8859-1");
    // The mark decides although UTF-16 is not in the list passed in.
    const std::optional<DecodedCaptionText> marked = decodeCaptionText("\xFF\xFE" + utf16(kCue, true), latin1Only);
    ASSERT_TRUE(marked.has_value());
    EXPECT_EQ(marked->text, kCue);
}

// Through the subtitle set: the files that used to be refused now give captions.
TEST(CaptionTextDecodingTest, DamagedUtf8AndMarkedUtf16FilesLoad) {
    QTemporaryDir dir;
    QByteArray damaged = longHangulCue().toUtf8();
    // A continuation byte without a lead byte, placed at the same boundary after the third
    // syllable as in the cases above.
    damaged.insert(41, '\x80');
    struct FileCase {
        const char* name;
        QByteArray bytes;
        int menuPosition;
    };
    const FileCase files[] = {
        {"stray.srt", damaged, kCp949Position},
        {"marked.srt", "\xFF\xFE" + utf16(kCue, true), kLatin1Position},
        {"unmarked.srt", utf16(kCue, false), kLatin1Position},
    };
    for (const FileCase& f : files) {
        const QString path = caption_test::writeFile(dir.path(), QString::fromLatin1(f.name), f.bytes);
        // A new set for each file, so that the count of 1 below concerns this file alone.
        MySubtitle set;
        set.openCandidate({QUrl::fromLocalFile(path), QStringLiteral("v")},
                          openingEncodingsForMenuPosition(f.menuPosition));
        // Ends the test when nothing was loaded, because first() on an empty list is not allowed.
        ASSERT_EQ(set.count(), 1) << f.name;
        EXPECT_EQ(set.subtitleErrors().first(), kErrorLoaded) << f.name;
        EXPECT_EQ(set.subtitleFileTypes().first(), QStringLiteral("srt")) << f.name;
        // Captions are keyed by their start in milliseconds, written as text: 00:00:01,000 becomes
        // "1000".
        const QString shown = set.subtitleTCDics().first().value(QStringLiteral("1000")).foreText.text();
        // The damaged file holds the long cue, whose first syllable is U+AC00; the other two hold
        // kCue, which shows kHangul. Only the beginning is compared, so the replacement character
        // further on does not matter.
        EXPECT_TRUE(shown.startsWith(f.bytes == damaged ? QString(QChar(0xAC00)) : kHangul)) << f.name;
    }
}

}  // namespace
