// A player with a generated movie and a two-class SAMI file beside it (Korean
// and English, a red segment, an italic run and a ruby), opened through the
// playlist as a user would, with the caption controls connected.
#pragma once

#include "app/ui/app_controller.h"
#include "platform/alerts.h"
#include "subtitles/ui/caption_controller.h"

#include <QTimer>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace caption_fixture {

// The Korean caption's words, and its ruby over the first of them.
inline const QString kKoreanBase = QString::fromUtf8("한국어");
inline const QString kRuby = QStringLiteral("hangugeo");
inline const QString kKoreanFirstLine = QString::fromUtf8("한국어 자막 빨강 기울임");
inline const QString kEnglishFirstLine = QStringLiteral("English red and italic");

// The SAMI text: both classes from 0 ms, their second captions from 3000 ms.
QByteArray twoClassSami();

// The first lines of a block's line layers, lowest first, joined by '|'.
QString blockText(const std::shared_ptr<TextLayer>& container);
// The line layer of a block whose first line is text, or null.
std::shared_ptr<TextLayer> lineLayer(const std::shared_ptr<TextLayer>& container, const QString& text);

// Waits until the caption load under way, if any, has handed its set over.
bool waitForCaptionLoad(AppController& c);

// A player whose deferred work (message hiding, rate restoring) dies with it:
// the application's scheduler would run it after a test's controller is gone.
class TestPlayer {
public:
    TestPlayer();
    ~TestPlayer();
    AppController& operator*() { return *controller_; }
    AppController* operator->() { return controller_.get(); }

private:
    std::unique_ptr<QObject> taskContext_;
    std::unique_ptr<AppController> controller_;
};

class CaptionPlayer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the generated movie into the scratch folder as name.mp4 with
    // captions beside it (none when empty) and opens it; the captions are loaded.
    QUrl openMovie(const QString& name, const QByteArray& sami, const QString& extension = QStringLiteral("smi"));
    // Runs the caption timer's tick at once (the timer also runs on its own).
    void tick();
    // Waits until the first tick of the movie timer has started playback.
    bool waitUntilPlaying();

    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previousAlerts_;
    std::unique_ptr<TestPlayer> player_;
    AppController* c_ = nullptr;  // the player's controller
    QTemporaryDir dir_;
};

}  // namespace caption_fixture
