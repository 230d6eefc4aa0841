// The table of caption formats: each text is recognised by exactly the format
// it is written in, whatever its file is called, and read into the entries
// the subtitle set names; the extensions are those of the table, in any case.
#include "subtitles/caption_formats.h"

#include <gtest/gtest.h>

namespace {

using namespace captions;

// Two classes share the start time 0, and only ENCC has a second caption, so the entries must be
// kept apart by class and not by time.
const QString kSami = QStringLiteral(
    "<SAMI><BODY>\n<SYNC Start=0><P Class=KRCC>하나\n<SYNC Start=0><P Class=ENCC>one\n"
    "<SYNC Start=2000><P Class=ENCC>two\n</BODY></SAMI>\n");
// The second cue is numbered 7, not 2, so that a name taken from the last cue's number differs
// from a count of cues. Its start time also has a point where SubRip normally has a comma.
const QString kSubRip = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nHello\n\n7\n00:00:03.000 --> 00:00:04,000\nBye\n");
const QString kNeither = QStringLiteral("Just some notes\nabout a film\n");

// Returns the first row in table order that accepts the text, or null when none does. The pointer
// leads into the table itself, so it is good only as long as captionFormats() refers to lasting
// storage.
const CaptionFormatRow* recognising(const QString& text) {
    for (const CaptionFormatRow& row : captionFormats())
        if (row.recognises(text)) return &row;
    return nullptr;
}

TEST(CaptionFormats, EachTextIsRecognisedByItsOwnFormatFirst) {
    const struct {
        const QString& text;
        std::optional<CaptionFormat> format;
    } cases[] = {{kSami, CaptionFormat::Sami}, {kSubRip, CaptionFormat::SubRip}, {kNeither, std::nullopt}};
    for (const auto& [text, format] : cases) {
        const CaptionFormatRow* row = recognising(text);
        // After this check a row implies an expected format, so dereferencing format below is
        // sound.
        ASSERT_EQ(row != nullptr, format.has_value()) << text.toStdString();
        if (row) {
            EXPECT_EQ(row->format, *format) << text.toStdString();
        }
    }
}

TEST(CaptionFormats, SamiMakesAnEntryPerClassAndSubRipOneNamedAfterItsLastCue) {
    const CaptionFormatRow* sami = recognising(kSami);
    ASSERT_NE(sami, nullptr);
    const std::optional<ParsedCaptionEntries> classes = sami->parse(kSami, CaptionStyle{});
    ASSERT_TRUE(classes);
    ASSERT_EQ(classes->size(), 2u);
    QStringList names;
    for (const auto& [name, dictionary] : *classes) {
        names.append(name);
        EXPECT_FALSE(dictionary.isEmpty()) << name.toStdString();
    }
    // Looks the names up without regard to order, so the order in which the classes are returned
    // is left open.
    EXPECT_TRUE(names.contains(QStringLiteral("KRCC")));
    EXPECT_TRUE(names.contains(QStringLiteral("ENCC")));

    const CaptionFormatRow* subRip = recognising(kSubRip);
    ASSERT_NE(subRip, nullptr);
    const std::optional<ParsedCaptionEntries> cues = subRip->parse(kSubRip, CaptionStyle{});
    ASSERT_TRUE(cues);
    ASSERT_EQ(cues->size(), 1u);
    EXPECT_EQ(cues->front().first, QStringLiteral("7"));
}

TEST(CaptionFormats, ASubRipTextWithoutACompleteTimeLineHoldsNoCaption) {
    // The end time is missing after the arrow. Parse is called on the SubRip row directly, without
    // asking first whether the row recognises the text, and must give no value rather than an
    // empty list.
    const QString broken = QStringLiteral("1\n00:00:01,000 --> \nHello\n");
    for (const CaptionFormatRow& row : captionFormats()) {
        if (row.format == CaptionFormat::SubRip) {
            EXPECT_FALSE(row.parse(broken, CaptionStyle{}));
        }
    }
}

TEST(CaptionFormats, ExtensionsAreTheTablesInItsOrderInAnyCase) {
    QStringList types;
    for (const CaptionFormatRow& row : captionFormats()) types.append(row.type);
    // The expected list is built from the table, so a new format needs no change here unless it is
    // placed first.
    EXPECT_EQ(captionFileTypes(), types);
    EXPECT_EQ(types.first(), QStringLiteral("smi"));  // looked for before SubRip files
    // Case is ignored but blanks are not: "SRT" is a caption extension, "srt " is not, and neither
    // is an empty one.
    const struct {
        const char* extension;
        bool caption;
    } cases[] = {{"smi", true}, {"SRT", true}, {"Smi", true}, {"sub", false}, {"", false}, {"srt ", false}, {"mkv", false}};
    for (const auto& [extension, caption] : cases)
        EXPECT_EQ(isCaptionFileType(QString::fromLatin1(extension)), caption) << extension;
}

}  // namespace
