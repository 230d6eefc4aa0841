// What the viewer sees (Xvfb screenshots of the real window over a grey
// movie): the Korean caption at the bottom with its ruby centred over the
// annotated word, the English one at the top once chosen as the second entry,
// both in one bottom block once unified, and nothing after Hide. Under every
// caption the fill colours (white, red) are edged with the black outline.
#include "caption_fixture.h"

#include "window/ui/my_window.h"
#include "subtitles/my_subtitle.h"
#include "tests/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

using namespace caption_fixture;

// The movie's grey (the picture's exposure lift keeps it mid-grey).
constexpr int kInkDistance = 45;     // a pixel this far from the background is caption ink
constexpr int kDarkest = 60;         // outline pixels are darker than this
constexpr int kOutlineReach = 4;     // the outline shows within this many pixels of the fill
constexpr int kWordGap = 4;          // ink-free columns between two words

QImage screenshot(AppController& c, const QString& name) {
    // Several caption ticks and a repaint, then the X server's pixels (the
    // overlay is drawn over the OpenGL picture, which a widget grab misses).
    QTest::qWait(250);
    const QPoint origin = c.contentView->mapToGlobal(QPoint(0, 0));
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, origin.x(), origin.y(), c.contentView->width(), c.contentView->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QString dir = qEnvironmentVariable("ZEMBRIX_BINARY_DIR") + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    image.save(dir + QStringLiteral("/") + name);
    return image;
}

QColor background(const QImage& image) { return image.pixelColor(image.width() / 2, 4); }

bool isInk(const QImage& image, int x, int y, const QColor& bg) {
    const QColor p = image.pixelColor(x, y);
    return std::abs(p.red() - bg.red()) > kInkDistance || std::abs(p.green() - bg.green()) > kInkDistance ||
           std::abs(p.blue() - bg.blue()) > kInkDistance;
}
bool isDark(const QColor& p) { return std::max({p.red(), p.green(), p.blue()}) < kDarkest; }
bool isWhite(const QColor& p) { return std::min({p.red(), p.green(), p.blue()}) > 215; }
bool isRed(const QColor& p) { return p.red() > 190 && p.green() < 70 && p.blue() < 70; }

// Screen rows of a line layer: from its top edge down by its font's height.
struct Band {
    int top = 0;
    int bottom = 0;
};
Band bandOf(const AppController& c, const std::shared_ptr<TextLayer>& container, const QString& text) {
    const std::shared_ptr<TextLayer> line = lineLayer(container, text);
    if (!line) return {};
    const double height = c.rootLayer->frame.height();
    const double topEdge = container->frame.top() + line->frame.bottom();
    const int pixelSize = line->text.attributesAt(0).font->pixelSize();
    return {int(height - topEdge), int(height - topEdge + pixelSize * 1.3)};
}

struct InkSpan {
    int left = -1, right = -1, top = -1;
    bool empty() const { return left < 0; }
};
InkSpan inkIn(const QImage& image, const Band& band) {
    const QColor bg = background(image);
    InkSpan span;
    for (int y = std::max(0, band.top); y < std::min(image.height(), band.bottom); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image, x, y, bg)) {
                if (span.left < 0 || x < span.left) span.left = x;
                span.right = std::max(span.right, x);
                if (span.top < 0) span.top = y;
            }
    return span;
}

// The first word's ink: from the line's first ink column to the first gap.
InkSpan firstWordIn(const QImage& image, const Band& band) {
    const QColor bg = background(image);
    auto columnHasInk = [&](int x) {
        for (int y = std::max(0, band.top); y < std::min(image.height(), band.bottom); ++y)
            if (isInk(image, x, y, bg)) return true;
        return false;
    };
    InkSpan word;
    int gap = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (columnHasInk(x)) {
            if (word.left < 0) word.left = x;
            word.right = x;
            gap = 0;
        } else if (word.left >= 0 && ++gap >= kWordGap) {
            break;
        }
    }
    return word;
}

// Runs of a fill colour along the rows of a band, and how many of them have
// the outline's black just before they start.
struct OutlineCount {
    int runs = 0;
    int outlined = 0;
};
OutlineCount outlineOf(const QImage& image, const Band& band, bool (*isFill)(const QColor&)) {
    OutlineCount count;
    for (int y = std::max(0, band.top); y < std::min(image.height(), band.bottom); ++y) {
        for (int x = kOutlineReach; x < image.width(); ++x) {
            if (!isFill(image.pixelColor(x, y)) || isFill(image.pixelColor(x - 1, y))) continue;
            ++count.runs;
            for (int d = 1; d <= kOutlineReach; ++d)
                if (isDark(image.pixelColor(x - d, y))) {
                    ++count.outlined;
                    break;
                }
        }
    }
    return count;
}

void expectOutlined(const QImage& image, const Band& band, bool (*isFill)(const QColor&), int minimumRuns,
                    const char* what) {
    const OutlineCount count = outlineOf(image, band, isFill);
    EXPECT_GE(count.runs, minimumRuns) << what;
    EXPECT_GE(count.outlined, count.runs * 9 / 10) << what << ": " << count.outlined << " of " << count.runs;
}

// The fixture's captions without their second pair (from 3 s): the first stay
// on screen for the whole movie, however slowly a build runs the steps.
QByteArray firstCaptionsOnly() {
    QByteArray sami = twoClassSami();
    const qsizetype second = sami.indexOf("<SYNC Start=3000>");
    return sami.remove(second, sami.indexOf("</BODY>") - second);
}

// Waits for the caption timer to lay the line out again at a font size (a few
// ticks, more under a slow build); returns whether it did.
bool waitForLine(const AppController& c, const QString& text, int pixelSize) {
    constexpr int kLayoutTimeoutMs = 3000;  // bounds the wait for the new layout
    return test_support::waitUntil(
        [&] {
            const std::shared_ptr<TextLayer> line = lineLayer(c.captions().rootForeTextLayer(), text);
            return line && line->text.attributesAt(0).font->pixelSize() == pixelSize;
        },
        kLayoutTimeoutMs);
}

class CaptionScreens : public CaptionPlayer {};

TEST_F(CaptionScreens, KoreanAtTheBottomEnglishAtTheTopBothUnifiedNoneWhenHidden) {
    openMovie(QStringLiteral("Film"), firstCaptionsOnly());
    ASSERT_NE(c_->captions().iSubtitle(), nullptr);
    ASSERT_TRUE(waitUntilPlaying());
    c_->showWindow->resize(960, 540);
    ASSERT_TRUE(test_support::waitUntil([&] { return c_->contentView->width() == 960; }, 2000));
    c_->captions().setFrameSizeToCaption(c_->captions().captionViewSize());
    c_->captions().iSubtitle()->resetSortedIdx();
    QCursor::setPos(c_->showWindow->mapToGlobal(QPoint(-50, -50)));  // no bars over the picture
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c_->showWindow));

    // 1. Korean at the bottom, its ruby centred over the first word.
    QImage shot = screenshot(*c_, QStringLiteral("captions_korean_bottom.png"));
    const Band base = bandOf(*c_, c_->captions().rootForeTextLayer(), kKoreanFirstLine);
    const Band ruby = bandOf(*c_, c_->captions().rootForeTextLayer(), kRuby);
    ASSERT_GT(base.bottom, base.top);
    EXPECT_GT(base.top, shot.height() / 2);
    const InkSpan word = firstWordIn(shot, base);
    const InkSpan rubyInk = inkIn(shot, ruby);
    ASSERT_FALSE(word.empty());
    ASSERT_FALSE(rubyInk.empty());
    EXPECT_LT(rubyInk.top, inkIn(shot, base).top);
    EXPECT_NEAR((rubyInk.left + rubyInk.right) / 2.0, (word.left + word.right) / 2.0, 3.0);
    // The ruby is over the word, left of the line's centre.
    EXPECT_LT(rubyInk.right, shot.width() / 2);
    expectOutlined(shot, base, isWhite, 20, "white Korean");
    expectOutlined(shot, base, isRed, 4, "red Korean");
    EXPECT_TRUE(inkIn(shot, {0, shot.height() / 3}).empty());

    // 2. English chosen as the second entry: at the top.
    if (!c_->captions().captionMatrix()) c_->captions().displayCaptionLists();
    ASSERT_NE(c_->captions().captionMatrix(), nullptr);
    const int english = int(c_->captions().iSubtitle()->subtitleLangs().indexOf(QStringLiteral("ENCC")));
    auto* englishRow = c_->captions().captionMatrix()->findChild<QCheckBox*>(QStringLiteral("captionRow%1").arg(english));
    ASSERT_NE(englishRow, nullptr);
    englishRow->click();
    shot = screenshot(*c_, QStringLiteral("captions_english_top.png"));
    const Band top = bandOf(*c_, c_->captions().rootTopForeTextLayer(), kEnglishFirstLine);
    ASSERT_GT(top.bottom, top.top);
    EXPECT_LT(top.bottom, shot.height() / 3);
    EXPECT_NEAR(top.top, 0.1 * shot.height(), 2.0);
    expectOutlined(shot, top, isWhite, 20, "white English");
    expectOutlined(shot, top, isRed, 4, "red English");
    EXPECT_FALSE(inkIn(shot, bandOf(*c_, c_->captions().rootForeTextLayer(), kKoreanFirstLine)).empty());

    // 3. Unified: one bottom block, English above Korean, nothing at the top.
    auto* unifiedRow = c_->captions().captionMatrix()->findChild<QCheckBox*>(QStringLiteral("captionRow2"));
    ASSERT_NE(unifiedRow, nullptr);
    unifiedRow->click();
    shot = screenshot(*c_, QStringLiteral("captions_unified_bottom.png"));
    const Band english2 = bandOf(*c_, c_->captions().rootForeTextLayer(), kEnglishFirstLine);
    const Band korean2 = bandOf(*c_, c_->captions().rootForeTextLayer(), kKoreanFirstLine);
    ASSERT_GT(english2.bottom, english2.top);
    EXPECT_LT(english2.bottom, korean2.top);
    EXPECT_GT(english2.top, shot.height() / 2);
    expectOutlined(shot, english2, isWhite, 20, "white unified English");
    EXPECT_TRUE(inkIn(shot, {0, shot.height() / 3}).empty());

    // 4. A larger window: larger fonts, still outlined.
    c_->showWindow->resize(1600, 900);
    ASSERT_TRUE(test_support::waitUntil([&] { return c_->contentView->width() == 1600; }, 2000));
    c_->captions().setFrameSizeToCaption(c_->captions().captionViewSize());
    c_->captions().iSubtitle()->resetSortedIdx();
    constexpr int kLargePixelSize = 48;  // the caption font's size in the 1600-wide view
    EXPECT_TRUE(waitForLine(*c_, kKoreanFirstLine, kLargePixelSize));
    shot = screenshot(*c_, QStringLiteral("captions_unified_large.png"));
    const std::shared_ptr<TextLayer> largeLine = lineLayer(c_->captions().rootForeTextLayer(), kKoreanFirstLine);
    ASSERT_NE(largeLine, nullptr);
    EXPECT_EQ(largeLine->text.attributesAt(0).font->pixelSize(), kLargePixelSize);
    const Band large = bandOf(*c_, c_->captions().rootForeTextLayer(), kKoreanFirstLine);
    expectOutlined(shot, large, isWhite, 40, "white large Korean");
    expectOutlined(shot, large, isRed, 8, "red large Korean");

    // 5. Hidden: no caption ink anywhere once the message has gone.
    c_->menuAction(QStringLiteral("hideCaptionMenuItem"))->trigger();
    QTest::qWait(1700);
    shot = screenshot(*c_, QStringLiteral("captions_hidden.png"));
    EXPECT_TRUE(inkIn(shot, {0, shot.height()}).empty());
}

// A line far wider than a small window: wrapped at blanks into rows that all
// stay inside the picture, its red words still red and outlined.
QByteArray longLineSami() {
    return QByteArray(
        "<SAMI>\n<BODY>\n"
        "<SYNC Start=0><P Class=ENCC>A short first line<br>and then a second line that goes on and on, "
        "far wider than this small window, with <font color=\"#ff0000\">red words in the middle</font> "
        "and more words after them until it ends\n"
        "</BODY>\n</SAMI>\n");
}

TEST_F(CaptionScreens, ALineWiderThanASmallWindowIsWrappedInsideIt) {
    openMovie(QStringLiteral("Long"), longLineSami());
    ASSERT_NE(c_->captions().iSubtitle(), nullptr);
    ASSERT_TRUE(waitUntilPlaying());
    c_->showWindow->resize(640, 360);
    ASSERT_TRUE(test_support::waitUntil([&] { return c_->contentView->width() == 640; }, 2000));
    c_->captions().setFrameSizeToCaption(c_->captions().captionViewSize());
    c_->captions().iSubtitle()->resetSortedIdx();
    QCursor::setPos(c_->showWindow->mapToGlobal(QPoint(-50, -50)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c_->showWindow));
    constexpr int kLayoutTimeoutMs = 3000;  // bounds the wait for the caption timer's layout
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return lineLayer(c_->captions().rootForeTextLayer(), QStringLiteral("A short first line")) != nullptr; },
        kLayoutTimeoutMs));

    const QImage shot = screenshot(*c_, QStringLiteral("captions_wrapped_small.png"));
    // The short line and at least three rows of the long one.
    EXPECT_GE(c_->captions().rootForeTextLayer()->sublayers().size(), 4u);
    const InkSpan ink = inkIn(shot, {shot.height() / 3, shot.height()});
    ASSERT_FALSE(ink.empty());
    // Inside the picture with room to spare at both edges, where the long line used to be cut.
    EXPECT_GT(ink.left, 4);
    EXPECT_LT(ink.right, shot.width() - 5);
    EXPECT_TRUE(inkIn(shot, {0, shot.height() / 4}).empty());
    const Band whole{shot.height() / 3, shot.height()};
    expectOutlined(shot, whole, isWhite, 20, "white wrapped rows");
    expectOutlined(shot, whole, isRed, 4, "red words in a wrapped row");
}

}  // namespace
