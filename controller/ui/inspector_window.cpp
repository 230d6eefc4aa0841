// The inspector's window and its fixed lines: the entry's name, frame rate,
// bit rate, content size, video format, the decoding marks and the engine's
// playback figures; and the load steps that fill and clear them.
#include "controller/ui/inspector_window.h"

#include "controller/ui/inspector.h"
#include "controller/inspector_rules.h"
#include "engine/my_caopengl_layer.h"
#include "platform/localized.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QUrl>
#include <utility>

namespace inspector {
namespace {

// English headings are wider; other languages give the values 11 points more.
constexpr int kEnglishHeadingWidth = 78;
// The value column starts at kHeadingX plus the heading width plus the gap. With these numbers it
// runs from 83 to 363 in English and from 72 to 355 otherwise, so both fit the panel's 366 points.
constexpr int kOtherHeadingWidth = 67;
constexpr int kEnglishValueWidth = 280;
constexpr int kOtherValueWidth = 283;
constexpr int kHeadingGap = 2;

// The name line: 330 points wide, centred, white with a black shadow.
constexpr int kNameTop = 6;
// The name line ends at 26, four points above the first format line, and is centred with 18 points
// free on each side of the panel.
constexpr int kNameHeight = 20;
constexpr int kNameWidth = 330;
constexpr double kNameShadowBlur = 1.0;
constexpr double kNameShadowOffset = 1.0;

// The format lines, one every 15 points below the name, above the sound list.
constexpr int kFirstLineTop = 30;
// Rows are 14 points high, so this pitch leaves one point between them. The sixth line (row 5)
// starts at 30 + 15 * 5 = 105 and ends at 119, inside the collapsed height of 125.
constexpr int kLinePitch = 15;
// The decoding row: its two marks, then the figures.
constexpr int kDecodingMarkWidth = 26;
constexpr int kH264MarkWidth = 52;

// Small control size, as the platform's small controls are to its regular ones.
constexpr double kSmallFontScale = 0.85;

// The statistics refresh compares its label's text with its own "---" to decide whether a paused
// movie still needs its figures drawn. Keep the two strings equal, or a line cleared here would
// not be filled while paused.
const QString kNoValue = QStringLiteral("---");
// This sheet has no selector, so child labels inherit it; that is why the line and heading styles
// below set a transparent background themselves.
const QString kPanelStyle = QStringLiteral("background-color: rgb(38, 38, 40);");
const QString kLineStyle = QStringLiteral("color: white; background: transparent;");
const QString kHeadingStyle = QStringLiteral("color: rgb(190, 190, 195); background: transparent;");

// Only the value label is returned, because only its text changes later. The heading is left to
// its parent, which owns and deletes it.
QLabel* makeValueLine(QWidget* parent, const QString& heading, int row) {
    const int top = kFirstLineTop + kLinePitch * row;
    makeHeading(parent, heading, top);
    return makeLine(parent, kNoValue, valueX(), top, valueWidth(), Qt::AlignLeft);
}

QLabel* makeNameLine(QWidget* parent) {
    auto* name = new QLabel(parent);
    name->setObjectName(QStringLiteral("fileNameLabel"));
    name->setGeometry((kWidth - kNameWidth) / 2, kNameTop, kNameWidth, kNameHeight);
    name->setAlignment(Qt::AlignCenter);
    // The name keeps the full-size application font, and setStringAtInspector measures with this
    // label's font, so a change here carries over to the measuring.
    name->setFont(QApplication::font());
    name->setStyleSheet(kLineStyle);
    auto* shadow = new QGraphicsDropShadowEffect(name);
    shadow->setBlurRadius(kNameShadowBlur);
    shadow->setOffset(kNameShadowOffset, kNameShadowOffset);
    shadow->setColor(Qt::black);
    name->setGraphicsEffect(shadow);
    return name;
}

// The decoding marks may exist already (the transport writes them from
// start-up on): they move into the panel with their text.
QLabel* placeLine(QLabel* existing, QWidget* parent, int x, int top, int width) {
    if (!existing) return makeLine(parent, QStringLiteral(" "), x, top, width, Qt::AlignLeft);
    // In Qt, setParent hides a widget, so the show() below is needed for the mark to reappear. The
    // geometry comes after it because it is relative to the new parent. The text is left alone, so
    // a mark written earlier survives the move.
    existing->setParent(parent);
    existing->setGeometry(x, top, width, kRowHeight);
    existing->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    existing->setFont(smallControlFont());
    existing->setStyleSheet(kLineStyle);
    existing->show();
    return existing;
}

}  // namespace

bool isEnglishInterface() { return localized(QStringLiteral("LOCAL")) == QLatin1String("en"); }
int headingWidth() { return isEnglishInterface() ? kEnglishHeadingWidth : kOtherHeadingWidth; }
int valueX() { return kHeadingX + headingWidth() + kHeadingGap; }
int valueWidth() { return isEnglishInterface() ? kEnglishValueWidth : kOtherValueWidth; }

QFont smallControlFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * kSmallFontScale);
    return font;
}

QLabel* makeHeading(QWidget* parent, const QString& text, int top) {
    // makeLine first applies the white style, and the next call replaces that sheet as a whole, so
    // the heading sheet must repeat the transparent background.
    QLabel* heading = makeLine(parent, text, kHeadingX, top, headingWidth(), Qt::AlignRight);
    heading->setStyleSheet(kHeadingStyle);
    return heading;
}

QLabel* makeLine(QWidget* parent, const QString& text, int x, int top, int width, Qt::Alignment alignment) {
    auto* line = new QLabel(text, parent);
    line->setGeometry(x, top, width, kRowHeight);
    // Vertical centring is added here, so callers pass only the horizontal part.
    line->setAlignment(alignment | Qt::AlignVCenter);
    line->setFont(smallControlFont());
    line->setStyleSheet(kLineStyle);
    return line;
}

}  // namespace inspector

// No widget is made here; build() does that. The window is held by reference and must outlive this
// object.
Inspector::Inspector(QWidget& window, Needs needs, QObject* parent)
    : QObject(parent), window_(window), needs_(std::move(needs)) {}

// Both label arguments work in two directions: an existing label is moved into the panel, a null
// one is replaced by a new label, and the caller's pointer then names the one in use. Later calls
// return at once and leave the pointers as they are.
void Inspector::build(QLabel*& decodingLabel, QLabel*& h264Label) {
    if (iContentView_) return;
    iContentView_ = new QWidget(&window_);
    iContentView_->setObjectName(QStringLiteral("iContentView"));
    iContentView_->setAttribute(Qt::WA_StyledBackground);
    iContentView_->setStyleSheet(inspector::kPanelStyle);
    fileNameLabel_ = inspector::makeNameLine(iContentView_);
    fpsLabel_ = inspector::makeValueLine(iContentView_, QObject::tr("Frame rate:"), 0);
    bitrateLabel_ = inspector::makeValueLine(iContentView_, QObject::tr("Bit rate:"), 1);
    csizeLabel_ = inspector::makeValueLine(iContentView_, QObject::tr("Size:"), 2);
    videoLabel_ = inspector::makeValueLine(iContentView_, QObject::tr("Video:"), 3);
    // Row 4 is laid out by hand because it holds two marks side by side: at 30 + 15 * 4 = 90, the
    // first is 26 points wide and the second starts where it ends.
    const int decodingTop = inspector::kFirstLineTop + inspector::kLinePitch * 4;
    inspector::makeHeading(iContentView_, QObject::tr("Decoding:"), decodingTop);
    decodingLabel = inspector::placeLine(decodingLabel, iContentView_, inspector::valueX(), decodingTop,
                                         inspector::kDecodingMarkWidth);
    h264Label = inspector::placeLine(h264Label, iContentView_, inspector::valueX() + inspector::kDecodingMarkWidth,
                                     decodingTop, inspector::kH264MarkWidth);
    statisticsLabel_ = inspector::makeValueLine(iContentView_, QObject::tr("Playback:"), 5);
    for (QLabel* line : {fpsLabel_, bitrateLabel_, csizeLabel_, videoLabel_, statisticsLabel_})
        line->setObjectName(QStringLiteral("inspectorLine"));
    // The panel has no layout, so this call also gives it its first geometry; it has to follow the
    // creation of iContentView_.
    setInspectorContentHeight(inspector::kCollapsedHeight);
    // Each call creates another timer, so this relies on the guard at the top of build().
    startStatisticsRefresh();
    needs_.setCommandHandler(QStringLiteral("showInspectorMenuItem"), [this](QAction* item) { clickShowInspectorMenu(item); });
}

int Inspector::inspectorContentHeight() const { return window_.height(); }

// The window keeps its top edge: Qt's origin is its top-left corner.
void Inspector::setInspectorContentHeight(int height) {
    // The fixed size stops the user from resizing the window, so its height is always the height
    // last set here, which inspectorContentHeight reads back.
    window_.setFixedSize(inspector::kWidth, height);
    if (iContentView_) iContentView_->setGeometry(0, 0, inspector::kWidth, height);
}

void Inspector::setStringAtInspector(const QString& name) {
    if (!fileNameLabel_) return;
    const QFontMetricsF metrics(fileNameLabel_->font());
    // The lambda holds metrics by reference and is valid only during this call; it must not be
    // stored.
    fileNameLabel_->setText(inspectorNameText(name, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }));
}

void Inspector::displayFpsBitrateVideoFormat(const QUrl& url) {
    MyCAOpenGLLayer* engine = needs_.engine();
    if (!engine) return;
    // One test stands for the three labels, since build() makes them together. The signal below is
    // emitted even when the panel does not exist yet, provided there is an engine.
    if (fpsLabel_) {
        // A missing video track gives an empty map, and absent rates are then passed on as 0.
        const QVariantMap video = engine->tracks().value(QStringLiteral("videotrack")).toMap();
        fpsLabel_->setText(frameRateText(video.value(QStringLiteral("fps")).toDouble(),
                                         video.value(QStringLiteral("tbr")).toDouble()));
        // The rate is worked out from the size of the whole file and its duration, so it covers
        // sound and any other data as well as the video.
        bitrateLabel_->setText(bitRateText(QFileInfo(url.toLocalFile()).size(), engine->fileDurationSec()));
        videoLabel_->setText(videoFormatText(video));
    }
    emit videoFormatDisplayed();
}

void Inspector::showContentSize(const QString& text) {
    if (csizeLabel_) csizeLabel_->setText(text);
}

void Inspector::fillInspectorForLoadedMovie(const QUrl& url) {
    // Collapsing comes before the sound list is built, because buildSoundList sets the taller
    // height it needs. Called after it, this would cut the list off.
    setInspectorContentHeight(inspector::kCollapsedHeight);
    const QString name = needs_.displayName(url);
    window_.setWindowTitle(name);
    setStringAtInspector(name);
    displayFpsBitrateVideoFormat(url);
    updateStatisticsLine();
}

// The name and the window's height stay until the next load. The old sound rows are only scheduled
// for deletion, but with the track list emptied and the button group pointer null, a late pick of
// a row does nothing.
void Inspector::clearInspectorBeforeLoading() {
    for (QLabel* line : {fpsLabel_, bitrateLabel_, csizeLabel_, videoLabel_, statisticsLabel_})
        if (line) line->setText(inspector::kNoValue);
    removeSoundMatrices();
    soundTracks_.clear();
}
