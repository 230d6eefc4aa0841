// Caption layout arithmetic with a fixed font: every character is half its
// font size wide and the ascender is three quarters of the size, so the
// numbers below follow from the rules alone.
#include "subtitles/caption_layout.h"
#include "subtitles/markup_styling.h"
#include "subtitles/my_subtitle.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace captions;

constexpr double kCharWidthPerSize = 0.5;
constexpr double kAscenderPerSize = 0.75;
// At the usual size of 0.03 this view gives 1280 x 0.03 = 38.4, and a main font of 38. With the
// fixed measure a character is then 19 wide and the ascender is 28.5, which is where most numbers
// below come from.
const QSizeF kWideView(1280, 720);

// Replaces real font metrics, so the results do not depend on the fonts installed on the machine.
CaptionMeasure fixedMeasure() {
    CaptionMeasure measure;
    measure.width = [](const StyledText& line, const QFont& fallback) {
        double width = 0;
        // Summed character by character because one line can mix fonts. A character without a font
        // of its own is measured with the fallback.
        for (int i = 0; i < line.length(); ++i)
            width += pointSizeOf(line.attributesAt(i).font.value_or(fallback)) * kCharWidthPerSize;
        return width;
    };
    measure.ascender = [](const QFont&, double size) { return size * kAscenderPerSize; };
    return measure;
}

// Runs the real markup parser, with 5 units per character as its text width. The record has
// colours and strokes but no fonts yet.
CaptionRecord styled(const QString& markup) {
    return processingContentTag(markup, CaptionFormat::SubRip, CaptionStyle{}, [](QStringView t) { return t.size() * 5.0; });
}

// Adds the fonts that the layout tests rely on. The view and size given here should match those
// passed to the layout, or the point sizes in the record and the fs used for the gaps will
// disagree.
CaptionRecord fonted(const QString& markup, QSizeF view = kWideView, float size = 0.03f) {
    CaptionRecord record = styled(markup);
    applyCaptionFonts(record, captionFontsFor(QStringLiteral("DejaVu Sans"), captionFontSize(view, size)));
    return record;
}

// Font name, size as a share of the view width, line spacing and margin. The size equals the
// default of fonted, which keeps the fonts and the gaps consistent.
CaptionLayoutPrefs prefs() { return {QStringLiteral("DejaVu Sans"), 0.03f, 1.0f, 0.1f}; }

// Lines by their text (the part before the trailing blanks).
const CaptionLine& lineWithText(const CaptionBlockLayout& layout, const QString& text) {
    // Returns a reference into the layout, so the layout must be kept in a variable that outlives
    // it. Lines are searched lowest first, and a missing text throws, which fails the test at once
    // instead of comparing a wrong line.
    for (const CaptionLine& line : layout.lines)
        if (line.fore.text().section(u'\n', 0, 0) == text) return line;
    throw std::runtime_error("no such line");
}

struct FontSizeCase {
    QSizeF view;
    float fs;
    int main;
    int ruby;
};

// The size follows the width and not the height: 1920 x 0.03 = 57.6 although that view is only 800
// high. For 800 x 600 it is 24 x 1.05 = 25.2. The main font drops the fraction, so 57.6 gives 57
// and not 58.
TEST(CaptionFonts, FollowTheViewSize) {
    const FontSizeCase cases[] = {
        {{1280, 720}, 38.4f, 38, 17},
        {{800, 600}, 25.2f, 25, 11},   // 4:3 views get 5 % more
        {{640, 480}, 20.16f, 20, 9},
        {{1920, 800}, 57.6f, 57, 26},
    };
    for (const FontSizeCase& c : cases) {
        const float fs = captionFontSize(c.view, 0.03f);
        EXPECT_FLOAT_EQ(fs, c.fs) << c.view.width();
        const CaptionFonts fonts = captionFontsFor(QStringLiteral("DejaVu Sans"), fs);
        EXPECT_EQ(fonts.main.pixelSize(), c.main) << c.view.width();
        EXPECT_EQ(fonts.ruby.pixelSize(), c.ruby) << c.view.width();
        EXPECT_TRUE(fonts.italic.italic());
        EXPECT_EQ(fonts.italic.pixelSize(), c.main);
    }
}

TEST(CaptionFonts, ItalicRunsAndRubyLinesGetTheirFonts) {
    const CaptionRecord record = fonted(QStringLiteral("<ruby>AB<rt>ab</rt></ruby>x<i>yz</i>"));
    // The ruby text comes out as a line of its own above its base. The indices below count the
    // line feed: 0 and 1 are the ruby, 3 and 4 are AB, 5 is x, and 6 and 7 are the italic yz.
    ASSERT_EQ(record.foreText.text(), QStringLiteral("ab\nABxyz"));
    auto sizeAt = [&](int i) { return pointSizeOf(*record.foreText.attributesAt(i).font); };
    EXPECT_EQ(sizeAt(0), 17);
    EXPECT_EQ(sizeAt(1), 17);
    EXPECT_EQ(sizeAt(3), 38);
    EXPECT_FALSE(record.foreText.attributesAt(5).font->italic());
    EXPECT_TRUE(record.foreText.attributesAt(6).font->italic());
    EXPECT_TRUE(record.backText.attributesAt(7).font->italic());
    // The colours and strokes of the styling stay under the fonts.
    EXPECT_EQ(*record.backText.attributesAt(6).strokeWidth, kBackStrokeWidth);
    EXPECT_EQ(*record.foreText.attributesAt(6).fillColor, QColor(Qt::white));
}

TEST(CaptionFonts, ApplyingAgainNeitherChangesNorPilesUpRuns) {
    CaptionRecord record = fonted(QStringLiteral("<font color=red>red</font> and <i>slant</i>"));
    // Taken after the first application, because the fonts themselves may split runs. Only growth
    // from repeated application counts as a failure.
    const std::size_t runs = record.foreText.runs().size();
    // The new size must replace the old one: 1280 x 0.05 gives 64, where the first application
    // gave 38. The red of the first word has to survive all five rounds.
    for (int i = 0; i < 5; ++i)
        applyCaptionFonts(record, captionFontsFor(QStringLiteral("DejaVu Sans"), captionFontSize(kWideView, 0.05f)));
    applyCaptionStrokeWidths(record, true);
    applyCaptionStrokeWidths(record, false);
    EXPECT_EQ(record.foreText.runs().size(), runs);
    EXPECT_EQ(pointSizeOf(*record.foreText.attributesAt(0).font), 64);
    EXPECT_EQ(*record.foreText.attributesAt(0).fillColor, QColor(255, 0, 0));
}

TEST(CaptionStrokes, FollowTheBoldPreference) {
    CaptionRecord record = fonted(QStringLiteral("text"));
    applyCaptionStrokeWidths(record, true);
    EXPECT_EQ(*record.backText.attributesAt(2).strokeWidth, -7.0);
    EXPECT_EQ(*record.foreText.attributesAt(2).strokeWidth, -2.0);
    // Going back from bold checks that the widths are set outright and do not add up. Both texts
    // change, the back one from -7 to -5 and the fore one from -2 to 0.
    applyCaptionStrokeWidths(record, false);
    EXPECT_EQ(*record.backText.attributesAt(2).strokeWidth, -5.0);
    EXPECT_EQ(*record.foreText.attributesAt(2).strokeWidth, 0.0);
}

TEST(CaptionLayout, TwoLinesStackWithTheSpacing) {
    const CaptionRecord record = fonted(QStringLiteral("upper\nlower"));
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    ASSERT_EQ(layout.lines.size(), 2u);
    // The lowest line's top is its point size above the bottom; the next adds
    // spacing x fs x 0.25 and its ascender.
    EXPECT_DOUBLE_EQ(lineWithText(layout, "lower").top, 38.0);
    // The gap is 9.6 and the ascender 28.5, so the upper line's top is 76.1. That is also the
    // height of the whole block, as nothing is added above the highest line.
    EXPECT_NEAR(lineWithText(layout, "upper").top, 38.0 + 38.4 * 0.25 + 38 * 0.75, 1e-4);
    EXPECT_NEAR(layout.height, 76.1, 1e-4);
    EXPECT_EQ(layout.lines[0].fore.text().section(u'\n', 0, 0), QStringLiteral("lower"));  // lowest first
}

TEST(CaptionLayout, SpacingScalesTheGap) {
    const CaptionRecord record = fonted(QStringLiteral("upper\nlower"));
    CaptionLayoutPrefs wide = prefs();
    wide.spacingPF = 3.0f;
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, wide, fixedMeasure());
    // Three times the gap is 28.8, so the top moves from 76.1 to 95.3. The ascender is not scaled
    // by the spacing.
    EXPECT_NEAR(lineWithText(layout, "upper").top, 38.0 + 3 * 38.4 * 0.25 + 28.5, 1e-4);
}

TEST(CaptionLayout, RubyStandsCentredOverItsBaseText) {
    const CaptionRecord record = fonted(QStringLiteral("abcd<ruby>ef<rt>r</rt></ruby>"));
    ASSERT_EQ(record.rubyMarks, (std::vector<int>{1, 4, 5}));
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    const CaptionLine& base = lineWithText(layout, "abcdef");
    const CaptionLine& ruby = lineWithText(layout, "r");
    EXPECT_DOUBLE_EQ(base.x, 0.0);
    // Base 6 x 19 wide, centred; "ef" spans 76 to 114: its centre is 38 right of the line's.
    EXPECT_DOUBLE_EQ(ruby.x, 38.0);
    // A ruby sits closer than an ordinary line, with half the gap: 38 + 4.8 + 12.75 = 55.55.
    EXPECT_NEAR(ruby.top, 38.0 + 38.4 * 0.125 + 17 * 0.75, 1e-4);
}

TEST(CaptionLayout, TwoRubiesOfOneBaseLineShareARow) {
    const CaptionRecord record = fonted(QStringLiteral("<ruby>A<rt>a</rt></ruby>x<ruby>BC<rt>bc</rt></ruby>"));
    ASSERT_EQ(record.foreText.text(), QStringLiteral("a\nbc\nAxBC"));
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    const CaptionLine& first = lineWithText(layout, "a");
    const CaptionLine& second = lineWithText(layout, "bc");
    EXPECT_DOUBLE_EQ(first.top, second.top);
    EXPECT_NEAR(first.top, 55.55, 1e-4);
    // x is measured from the centre of the line. "AxBC" is 76 wide, so its centre is at 38. "A" is
    // centred at 9.5, which gives -28.5, and "BC" begins at 38 and is centred at 57, which gives
    // 19.
    EXPECT_DOUBLE_EQ(first.x, 0 + 9.5 - 38);   // over "A"
    EXPECT_DOUBLE_EQ(second.x, 38 + 19 - 38);  // over "BC"
}

// The ideographic space U+3000 counts as a blank just like the ordinary one. The blank itself
// stays in the text, so the lookups below have to include it.
TEST(CaptionLayout, LinesBeginningWithABlankAreNotCentred) {
    const CaptionRecord record = fonted(QStringLiteral(" left\ncentre\n\u3000wide"));
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    EXPECT_FALSE(lineWithText(layout, " left").centred);
    EXPECT_TRUE(lineWithText(layout, "centre").centred);
    EXPECT_FALSE(lineWithText(layout, QStringLiteral("\u3000wide")).centred);
    // Trailing blanks: 200 after a centred line, as many as its characters after the others.
    EXPECT_EQ(lineWithText(layout, "centre").fore.text(), QStringLiteral("centre\n") + QString(200, u' '));
    EXPECT_EQ(lineWithText(layout, " left").back.text(), QStringLiteral(" left\n") + QString(5, u' '));
}

TEST(CaptionLayout, AnEmptyLineBecomesABlankAndNoRecordOneBlankLine) {
    const CaptionRecord record = fonted(QStringLiteral("a\n\nb"));
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[1].fore.text().section(u'\n', 0, 0), QStringLiteral(" "));
    // An unstyled blank line measures with the family at fs.
    EXPECT_NEAR(layout.lines[1].top, 38.0 + 9.6 + 38.4 * 0.75, 1e-4);

    // A null record is valid input and still yields a line. Having no font either, it stands at
    // 38.4 and not at 38.
    const CaptionBlockLayout blank = layoutCaptionBlock(nullptr, kWideView, prefs(), fixedMeasure());
    ASSERT_EQ(blank.lines.size(), 1u);
    EXPECT_NEAR(blank.lines[0].top, 38.4, 1e-4);
}

// --- Lines wider than the view -------------------------------------------------

// In the wide view a character of the 38-point font is 19 wide and a line may
// be 0.9 x 1280 = 1152: 60 characters.
constexpr double kMaxRowWidth = 1152.0;

// The rows of a layout, top first, by their text.
QStringList rowTexts(const CaptionBlockLayout& layout) {
    QStringList rows;
    // Layouts store the lowest line first, so walking backwards gives reading order. Ruby lines
    // count as rows too.
    for (auto it = layout.lines.rbegin(); it != layout.lines.rend(); ++it)
        rows.append(it->fore.text().section(u'\n', 0, 0));
    return rows;
}

// Words of four letters joined by single blanks take 5 x count - 1 characters. Twelve words are 59
// characters, 1121 wide, and fit. Thirteen are 64 characters, 1216 wide, and do not.
QString words(int count, const QString& word = QStringLiteral("abcd")) {
    QStringList list;
    for (int i = 0; i < count; ++i) list.append(word);
    return list.join(u' ');
}

struct WrapCase {
    const char* name;
    QString text;
    QStringList rows;  // top first
};

// Sixty characters are 1140 wide and a sixty-first would make 1159, over the limit of 1152. Breaks
// are made at blanks where there is one. A word too long for a row is cut into pieces of 60, so
// 130 characters give 60, 60 and 10. Such a word starts on a new row and does not fill up the one
// begun by "ab".
TEST(CaptionWrap, ALineWiderThanTheViewIsWrappedAtBlanks) {
    const QString longWord(130, u'x');
    const WrapCase cases[] = {
        {"fits", QStringLiteral("a short line"), {QStringLiteral("a short line")}},
        {"exactly the width", QString(60, u'y'), {QString(60, u'y')}},
        {"at the last blank that fits", words(15), {words(12), words(3)}},
        {"runs of blanks at the break go", words(12) + QStringLiteral("   ") + words(2), {words(12), words(2)}},
        {"a word wider than the view", longWord, {QString(60, u'x'), QString(60, u'x'), QString(10, u'x')}},
        {"a long word after a short one", QStringLiteral("ab ") + longWord,
         {QStringLiteral("ab"), QString(60, u'x'), QString(60, u'x'), QString(10, u'x')}},
        {"only the wide line of two", QStringLiteral("top\n") + words(15), {QStringLiteral("top"), words(12), words(3)}},
    };
    for (const WrapCase& c : cases) {
        const CaptionRecord record = fonted(c.text);
        const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
        EXPECT_EQ(rowTexts(layout), c.rows) << c.name;
        double previousTop = 0.0;
        for (const CaptionLine& line : layout.lines) {
            // Only the text before the line feed is measured, since the blanks added after it
            // would make a row seem too wide.
            const int rowLength = int(line.fore.text().section(u'\n', 0, 0).size());
            EXPECT_LE(fixedMeasure().width(styledMid(line.fore, 0, rowLength), QFont()), kMaxRowWidth) << c.name;
            // The lines are walked lowest first from 0, so the tops must rise strictly. Two rows
            // at the same height would fail here.
            EXPECT_GT(line.top, previousTop) << c.name << ": rows stack upwards";
            previousTop = line.top;
        }
    }
}

TEST(CaptionWrap, RowsStackLikeLinesAndKeepTheirColoursAndItalics) {
    // The break after twelve words falls inside the red run, which covers words 11 to 13. Two red
    // words stay in the upper row and the third opens the lower one, followed by the two italic
    // words.
    const QString markup = words(10) + QStringLiteral(" <font color=\"#ff0000\">") + words(3) +
                           QStringLiteral("</font> <i>") + words(2) + QStringLiteral("</i>");
    const CaptionRecord record = fonted(markup);
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    ASSERT_EQ(rowTexts(layout), (QStringList{words(12), words(3)}));
    // As two lines would: the lower one point size up, the upper the gap and its ascender above.
    EXPECT_DOUBLE_EQ(layout.lines[0].top, 38.0);
    EXPECT_NEAR(layout.lines[1].top, 38.0 + 38.4 * 0.25 + 38 * 0.75, 1e-4);
    // Every character of a row keeps the colour and the face it had in the record.
    const QString text = record.foreText.text();
    // The rows repeat the same word, so a search from the start would find the lower row at 0.
    // Starting after the row just checked finds it at 60, past the blank dropped at the break.
    int from = 0;
    for (auto it = layout.lines.rbegin(); it != layout.lines.rend(); ++it) {
        const QString row = it->fore.text().section(u'\n', 0, 0);
        const int at = int(text.indexOf(row, from));
        ASSERT_GE(at, 0) << row.toStdString();
        for (int i = 0; i < row.size(); ++i) {
            EXPECT_EQ(it->fore.attributesAt(i).fillColor, record.foreText.attributesAt(at + i).fillColor) << i;
            EXPECT_EQ(it->back.attributesAt(i).strokeColor, record.backText.attributesAt(at + i).strokeColor) << i;
            EXPECT_EQ(it->fore.attributesAt(i).font->italic(), record.foreText.attributesAt(at + i).font->italic());
        }
        from = at + int(row.size());
    }
    EXPECT_EQ(*layout.lines[0].fore.attributesAt(0).fillColor, QColor(255, 0, 0));  // the lower row begins red
    // Character 10 begins the third word of the lower row, which is the last italic one.
    EXPECT_TRUE(layout.lines[0].fore.attributesAt(10).font->italic());
}

TEST(CaptionWrap, ARubyStandsOverItsBaseTextInTheRowItWrappedTo) {
    // Fifteen words, the ruby over the last: it ends up in the lower row.
    const CaptionRecord record = fonted(words(14) + QStringLiteral(" <ruby>abcd<rt>r</rt></ruby>"));
    // Fourteen words and a blank take 70 characters, so the base text is characters 70 to 73 of
    // the unwrapped line. The lower row starts at 60, so the marks have to be taken relative to
    // it, as 10 to 13, to put the ruby in the right place.
    ASSERT_EQ(record.rubyMarks, (std::vector<int>{1, 70, 73}));
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    // The ruby comes between the two rows: it belongs to the lower one and pushes the upper one
    // up.
    ASSERT_EQ(rowTexts(layout), (QStringList{words(12), QStringLiteral("r"), words(3)}));
    const CaptionLine& lower = lineWithText(layout, words(3));
    const CaptionLine& ruby = lineWithText(layout, "r");
    const CaptionLine& upper = lineWithText(layout, words(12));
    // The row is 14 x 19 wide; its last word spans 190 to 266: centre 95 right of the row's.
    EXPECT_DOUBLE_EQ(ruby.x, 95.0);
    EXPECT_NEAR(ruby.top, 38.0 + 38.4 * 0.125 + 17 * 0.75, 1e-4);
    EXPECT_DOUBLE_EQ(lower.top, 38.0);
    // The upper row keeps the full gap, counted from the ruby and not from its own lower row:
    // 55.55 + 9.6 + 28.5 = 93.65.
    EXPECT_NEAR(upper.top, ruby.top + 38.4 * 0.25 + 38 * 0.75, 1e-4);
}

// The second caption's text is put before the first's, because earlier lines are displayed higher.
// Every position kept for the first caption must then be shifted, or its italics and rubies would
// land on the wrong text.
TEST(CaptionMerge, SecondCaptionStandsAboveTheFirst) {
    const CaptionRecord first = styled(QStringLiteral("<i>one</i> <ruby>AB<rt>ab</rt></ruby>"));
    const CaptionRecord second = styled(QStringLiteral("two\n<i>lines</i>"));
    ASSERT_EQ(first.foreText.text(), QStringLiteral("ab\none AB"));
    const std::optional<CaptionRecord> merged = integratedFstBackForeMAS(&first, &second);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->foreText.text(), QStringLiteral("two\nlines\nab\none AB"));
    EXPECT_EQ(merged->backText.text(), merged->foreText.text());
    // Italics: the second's, then the first's shifted by "two\nlines" and the line feed.
    EXPECT_EQ(merged->italicBounds, (std::vector<int>{4, 8, 13, 15}));
    // Rubies: the first's line numbers move down by the second's two lines.
    EXPECT_EQ(merged->rubyMarks, (std::vector<int>{3, 4, 5}));
    // With neither caption there is no record at all. With one missing, the other's text comes
    // through unchanged.
    EXPECT_FALSE(integratedFstBackForeMAS(nullptr, nullptr));
    EXPECT_EQ(integratedFstBackForeMAS(&first, nullptr)->foreText.text(), first.foreText.text());
    EXPECT_EQ(integratedFstBackForeMAS(nullptr, &second)->foreText.text(), second.foreText.text());
}

TEST(CaptionBlockLayers, BottomAndTopBlocksKeepTheirMargins) {
    const CaptionRecord record = fonted(QStringLiteral("upper\nlower"));
    const CaptionBlockLayout layout = layoutCaptionBlock(&record, kWideView, prefs(), fixedMeasure());
    for (bool bottom : {true, false}) {
        auto root = Layer::make();
        root->frame = QRectF(QPointF(0, 0), kWideView);
        // The result holds two containers, the back text first and the fore text second. They are
        // added in that order so that the fore text is drawn over the back text.
        const CaptionBlock block = captionBlockLayers(layout, root->frame, kWideView, prefs(), bottom);
        root->addSublayer(block[0]);
        root->addSublayer(block[1]);
        // The frames are read only after this layout pass.
        root->layoutSublayers();
        ASSERT_EQ(block[1]->sublayers().size(), 2u);
        const QRectF lower = block[1]->sublayerAt(0)->frame;
        const QRectF upper = block[1]->sublayerAt(1)->frame;
        const double containerBottom = block[1]->frame.top();  // bottom-left origin: top() is the lowest y
        EXPECT_DOUBLE_EQ(block[0]->frame.top(), containerBottom);
        if (bottom) {
            // 0.1 x 720 = 72, measured from the bottom of the view to the bottom of the container.
            EXPECT_NEAR(containerBottom, 72.0, 1e-4);  // 0.1 of the height
        } else {
            // The top block is held by its highest line and grows downwards. With 76.1 of text and
            // its upper edge at 648, the container starts at 571.9.
            EXPECT_NEAR(containerBottom + upper.bottom(), 720.0 - 72.0, 1e-4);  // top edge of the highest line
        }
        // Line frames are relative to their container, so these heights are the same for both
        // blocks. With y pointing up, bottom() is the upper edge of a frame.
        EXPECT_DOUBLE_EQ(lower.bottom(), 38.0);
        EXPECT_NEAR(upper.bottom(), 76.1, 1e-4);
        // Turns the line's centre from container into view coordinates, where it must be half of
        // 1280.
        EXPECT_DOUBLE_EQ(block[1]->frame.center().x() + lower.center().x() - block[1]->frame.width() / 2, 640.0);
        auto fore = std::static_pointer_cast<TextLayer>(block[1]->sublayerAt(0));
        auto back = std::static_pointer_cast<TextLayer>(block[0]->sublayerAt(0));
        EXPECT_GT(fore->shadowOpacity, 0.0);
        // The back text lies under the fore text and casts no shadow of its own.
        EXPECT_EQ(back->shadowOpacity, 0.0);
    }
}

// --- The blocks of a time, with a two-class SAMI file ------------------------------

const QByteArray kTwoClassSami =
    "<SAMI><BODY>"
    "<SYNC Start=1000><P Class=KRCC>k1<SYNC Start=1000><P Class=ENCC>e1"
    "<SYNC Start=3000><P Class=ENCC>e3"
    "<SYNC Start=5000><P Class=KRCC>k5</BODY></SAMI>";

// Korean changes at 1000 and 5000 ms and English at 1000 and 3000 ms, so the tests can change one
// language while the other stays.
class CaptionBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(dir_.filePath(QStringLiteral("Film.smi")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kTwoClassSami);
        file.close();
        // Only Film.smi is written. The movie URL supplies the folder and base name, and no file
        // of that name exists.
        set_.openSubtitleFileURL(QUrl::fromLocalFile(dir_.filePath(QStringLiteral("Film.mkv"))), {0, 1}, true, QUrl());
        // A fatal failure here keeps the test body from running on a half-loaded set.
        ASSERT_EQ(set_.count(), 2);
        set_.setOrders({});  // Korean first
        // The row is looked up by language name, so it does not depend on where the order puts
        // English. This switches English on as the second language shown.
        set_.toggleRow(set_.subtitleLangs().indexOf(QStringLiteral("ENCC")));
    }
    // Name -> first line of the fore text ("-" for a blank block).
    std::map<QString, QString> at(qint32 ms) {
        std::map<QString, QString> shown;
        for (const CaptionBlockRequest& b : changedCaptionBlocks(set_, ms))
            shown[b.name] = b.record ? b.record->foreText.text() : QStringLiteral("-");
        return shown;
    }
    QTemporaryDir dir_;
    MySubtitle set_;
};

TEST_F(CaptionBlocks, SecondEntryGoesToTheTopUntilUnified) {
    using M = std::map<QString, QString>;
    EXPECT_EQ(at(1500), (M{{kFstBottomBlock, "k1"}, {kSndTopBlock, "e1"}}));
    EXPECT_EQ(at(1600), M{});  // nothing changed: no layout
    // Only the English block is reported. Korean still shows k1, which has no successor before
    // 5000 ms.
    EXPECT_EQ(at(3200), (M{{kSndTopBlock, "e3"}}));
    set_.toggleRow(set_.count());  // unify
    // The captions at 3300 are the same as at 3200, so without forgetting the remembered positions
    // the next call would report nothing and the unified block would not appear.
    set_.resetSortedIdx();
    EXPECT_EQ(at(3300), (M{{kFstSndBottomBlock, "e3\nk1"}}));
    // One new Korean caption rebuilds the whole unified block, with e3 carried over above it.
    EXPECT_EQ(at(5100), (M{{kFstSndBottomBlock, "e3\nk5"}}));
}

// The first call reports both blocks even though no caption has begun at 10 ms. A block counts as
// blank with no record or with a record of nothing but blanks.
TEST_F(CaptionBlocks, BeforeTheFirstCaptionTheBlocksAreBlank) {
    const std::vector<CaptionBlockRequest> blocks = changedCaptionBlocks(set_, 10);
    ASSERT_EQ(blocks.size(), 2u);
    for (const CaptionBlockRequest& b : blocks) EXPECT_TRUE(!b.record || b.record->foreText.text().trimmed().isEmpty());
}

}  // namespace
