/*
 * Supports tests that drive a real controller over a movie and its captions. CaptionPlayer::SetUp
 * writes known preferences and installs scripted alerts before it builds a TestPlayer, so the
 * controller starts up under both. openMovie then copies a clip into the scratch folder, opens it
 * and returns after the wait for captions has ended. Work the controller defers is tied to an
 * object that TestPlayer owns, and teardown runs in the reverse order of setup.
 */
#include "caption_fixture.h"

#include "controller/scheduler.h"
#include "platform/defaults.h"
#include "subtitles/my_subtitle.h"
#include "tests/test_support.h"

#include <QFile>
#include <QPointer>
#include <cmath>

namespace caption_fixture {

// Each class has its own SYNC at the same start time, so both languages change together at 0 and
// 3000 ms.
QByteArray twoClassSami() {
    return QByteArray(
        "<SAMI>\n<HEAD><TITLE>Test</TITLE></HEAD>\n<BODY>\n"
        "<SYNC Start=0><P Class=KRCC><ruby>한국어<rt>hangugeo</rt></ruby> 자막 <font color=\"#ff0000\">빨강</font> "
        "<i>기울임</i>\n"
        "<SYNC Start=0><P Class=ENCC>English <font color=\"#ff0000\">red</font> and <i>italic</i>\n"
        "<SYNC Start=3000><P Class=KRCC>둘째\n"
        "<SYNC Start=3000><P Class=ENCC>second\n"
        "</BODY>\n</SAMI>\n");
}

QString blockText(const std::shared_ptr<TextLayer>& container) {
    if (!container) return QStringLiteral("<none>");
    QStringList lines;
    for (const auto& layer : container->sublayers())
        lines.append(std::static_pointer_cast<TextLayer>(layer)->text.text().section(u'\n', 0, 0));
    return lines.join(u'|');
}

// The first match in sublayer order wins, so of two lines with equal text the lower is returned.
// The cast is unchecked: a block may hold nothing but TextLayers.
std::shared_ptr<TextLayer> lineLayer(const std::shared_ptr<TextLayer>& container, const QString& text) {
    if (!container) return nullptr;
    for (const auto& layer : container->sublayers()) {
        auto line = std::static_pointer_cast<TextLayer>(layer);
        if (line->text.text().section(u'\n', 0, 0) == text) return line;
    }
    return nullptr;
}

namespace {

// Generous: the caption files of these tests open in milliseconds.
constexpr int kCaptionLoadWaitMs = 20000;

}  // namespace

bool waitForCaptionLoad(AppController& c) {
    return test_support::waitUntil([&] { return !c.isLoadingCaptionFiles(); }, kCaptionLoadWaitMs);
}

namespace {

class ContextScheduler : public Scheduler {
public:
    explicit ContextScheduler(QObject* context) : context_(context) {}
    void schedule(double delaySec, std::function<void()> task) override {
        // The QPointer turns null once the context is destroyed, and later tasks are then dropped.
        if (!context_) return;
        // The context as receiver cancels a pending shot when it dies. Seconds become whole
        // milliseconds, 0.25 giving 250, and negative delays become 0.
        QTimer::singleShot(int(std::lround(std::max(delaySec, 0.0) * 1000.0)), context_.data(), std::move(task));
    }

private:
    QPointer<QObject> context_;
};

}  // namespace

TestPlayer::TestPlayer() : taskContext_(std::make_unique<QObject>()), controller_(std::make_unique<AppController>()) {
    // Set before awakeFromNib, so that work deferred from there on is already bound to
    // taskContext_.
    controller_->scheduler = std::make_shared<ContextScheduler>(taskContext_.get());
    controller_->awakeFromNib();
}

TestPlayer::~TestPlayer() {
    controller_->cleanBeforeLoading();
    // The context goes before the controller, so no pending task can outlive what it captured.
    // Members left to themselves would be destroyed the other way round.
    taskContext_.reset();
    controller_.reset();
}

void CaptionPlayer::SetUp() {
    Defaults& defaults = Defaults::standard();
    defaults.setObject(1, QStringLiteral("DecodingPopUpItem"));
    defaults.setObject(0.0f, QStringLiteral("Volume"));
    defaults.setObject(3, QStringLiteral("TextEncodingPopUpItem2"));
    defaults.setObject(0, QStringLiteral("AnotherDefaultColor"));
    defaults.setObject(QStringLiteral("DejaVu Sans"), QStringLiteral("FontName"));
    // Removed rather than set, so values left by an earlier test cannot change the layout.
    for (const char* key : {"IsFontBold2", "FontSize2", "CaptionSpacing2", "CaptionMargin2"})
        defaults.removeObjectForKey(QString::fromLatin1(key));
    previousAlerts_ = Alerts::install(alerts_);
    player_ = std::make_unique<TestPlayer>();
    c_ = &**player_;
}

void CaptionPlayer::TearDown() {
    c_ = nullptr;
    // Destroyed while the scripted alerts are still installed, so an alert raised during cleanup
    // reaches them.
    player_.reset();
    Alerts::install(previousAlerts_);
}

QUrl CaptionPlayer::openMovie(const QString& name, const QByteArray& sami, const QString& extension) {
    const QString movie = dir_.filePath(name + QStringLiteral(".mp4"));
    QFile::copy(test_support::mediaPath(QStringLiteral("captions_gray.mp4")), movie);
    if (!sami.isEmpty()) test_support::writeFile(dir_.filePath(name + QLatin1Char('.') + extension), sami);
    const QUrl url = QUrl::fromLocalFile(movie);
    c_->finallyOpenFilesFolders({url});
    // Until loading calls the caption load itself, the test does what it will.
    if (!c_->captions().iSubtitle() && !c_->captions().captionTimer() && !c_->isLoadingCaptionFiles()) c_->loadCaptionFiles(url);
    EXPECT_TRUE(waitForCaptionLoad(*c_));
    return url;
}

void CaptionPlayer::tick() { c_->captions().updateShowOfCaption(); }

bool CaptionPlayer::waitUntilPlaying() {
    return test_support::waitUntil([&] { return c_->isAutoPlayed; }, 3000);
}

}  // namespace caption_fixture
