// Every alert of loading and of the decoding mode, through scripted alerts;
// the decoder mark, the native-mode containers, the decoding controls and
// the bounded stop of the status thread.
#include "controller/decoding_mode_rules.h"
#include "controller/load_alerts.h"
#include "controller/open_result.h"
#include "controller/status_thread.h"
#include "platform/alerts.h"
#include "platform/localized.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Puts scripted alerts in place of the real ones for one test: the code under test raises its
// alert as usual, the request lands in shown, and the scripted answers stand for the user's
// button.
class ScriptedAlertsTest : public ::testing::Test {
protected:
    // install() hands back the presenter it replaces; TearDown() must put that one back, or later
    // tests would keep talking to this fixture's alerts.
    void SetUp() override { previous_ = Alerts::install(alerts_); }
    void TearDown() override { Alerts::install(previous_); }
    // Returns a reference into shown, which is valid until shown is cleared or another alert is
    // added. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
    // value.
    const AlertRequest& onlyAlert() const {
        EXPECT_EQ(alerts_->shown.size(), 1u);
        return alerts_->shown.back();
    }
    std::shared_ptr<ScriptedAlerts> alerts_ = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous_;
};

// A result is a code, optionally followed by a colon and a message. A message is shown as it is,
// known codes without one use their localized text, and "(null)" or an unknown code falls back to
// the code itself.
TEST_F(ScriptedAlertsTest, EveryOpenFailureShowsItsText) {
    const struct {
        const char* result;
        QString text;
    } rows[] = {
        {"-2000: No such file or directory.", " No such file or directory."},
        {"-2001: Invalid data found when processing input.", " Invalid data found when processing input."},
        {"-2002", localized("NOVIDEOTRACK")},
        {"-2003", localized("NOAUDIOTRACK")},
        {"-2004", localized("NOVIDEOCODEC")},
        {"-2005", localized("NOAUDIOCODEC")},
        {"-2006: Invalid argument.", " Invalid argument."},
        {"-2007: Invalid argument.", " Invalid argument."},
        {"-2008", localized("NOAUDIOCHNNL")},
        {"-2006: (null)", "-2006"},
        {"-3000", "-3000"},
        {"-2000:", ""},
    };
    for (const auto& row : rows) {
        // onlyAlert() expects exactly one request, so the previous row's must go first.
        alerts_->shown.clear();
        alertOpenFailure(QString::fromLatin1(row.result), QStringLiteral("Ep 2.mkv"));
        const AlertRequest& alert = onlyAlert();
        EXPECT_EQ(alert.title, localized("ERROPEN")) << row.result;
        // The file's name first, so that the alert says which file of a playlist failed.
        const QString failure = row.text.trimmed();
        // The line break belongs to the failure text: for "-2000:" nothing follows the colon, and
        // the alert ends after the file's name without an empty line.
        EXPECT_EQ(alert.text, QString::fromUtf8("File: “Ep 2.mkv”") + (failure.isEmpty() ? "" : "\n" + failure))
            << row.result;
        EXPECT_TRUE(alert.buttons.isEmpty());  // the single default button
    }
    // The keyed codes have texts of their own, none of them empty.
    for (const char* key : {"ERROPEN", "NOVIDEOTRACK", "NOAUDIOTRACK", "NOVIDEOCODEC", "NOAUDIOCODEC", "NOAUDIOCHNNL"})
        EXPECT_FALSE(localized(key).isEmpty()) << key;
}

TEST_F(ScriptedAlertsTest, NativeModeContainerAlertOffersFFmpeg) {
    // An answer is an index into the buttons: 0 is FFmpeg and returns true, 1 is the cancel button
    // and returns false.
    alerts_->answers = {0};
    EXPECT_TRUE(alertNativeModeCannotPlay("mkv"));
    const AlertRequest& alert = onlyAlert();
    // The extension is given in lower case and shown in upper case.
    EXPECT_EQ(alert.title, localized("NOTYPEFORQT").arg("MKV"));
    EXPECT_TRUE(alert.title.contains("MKV"));
    EXPECT_EQ(alert.text, localized("NOTYPEFORQTCONT"));
    EXPECT_EQ(alert.buttons, (QStringList{"FFmpeg", localized("CANCEL")}));
    // After the next call shown holds two requests, so just the returned value is checked and
    // onlyAlert() is not used again.
    alerts_->answers = {1};
    EXPECT_FALSE(alertNativeModeCannotPlay("webm"));
}

TEST_F(ScriptedAlertsTest, AudioAndModeChangeAlerts) {
    const struct {
        void (*show)();
        const char* title;
        const char* text;
    } rows[] = {
        {alertNoAudioUnit, "NOAUDIOUNIT", "NOAUDIOUNITCONT"},
        {alertAudioDecodingError, "FFADERROR", "FFADERRORCONT"},
        {[] { alertDecodingChangeRefused("NOTCHANGEDEC"); }, "NOTCHANGEDEC", "NOTCHANGEDECCONT"},
        {[] { alertDecodingChangeRefused("NOTCHANGEACC"); }, "NOTCHANGEACC", "NOTCHANGEDECCONT"},
        {[] { alertDecodingChangeRefused("NOTCHANGEPIX"); }, "NOTCHANGEPIX", "NOTCHANGEDECCONT"},
    };
    // The three refusals differ in their title and share one explanation. Lambdas without captures
    // convert to plain function pointers, which lets them carry their key in the same table.
    for (const auto& row : rows) {
        alerts_->shown.clear();
        row.show();
        EXPECT_EQ(onlyAlert().title, localized(row.title));
        EXPECT_EQ(onlyAlert().text, localized(row.text));
        // The expected title also comes from localized(), so an empty text would equal itself
        // above; this line catches that.
        EXPECT_FALSE(onlyAlert().title.isEmpty()) << row.title;
    }
}

// The label is never empty: a single space means "no mark". The hardware mark and the 10-bit mark
// each need their conditions together, and the rows switch off one at a time.
TEST(OpenResult, DecoderMark) {
    const struct {
        DecoderMarkInputs in;
        const char* label;
    } rows[] = {
        {{true, true, true, 42010, true}, "H.264"},
        {{false, true, true, 42010, true}, " "},    // hardware not asked for
        {{true, false, true, 42020, true}, "10-bit"},
        {{true, false, true, 44420, false}, " "},   // 10-bit presentation off
        {{true, false, false, 42020, true}, " "},   // native mode
        {{true, false, true, 42011, true}, " "},
    };
    // The pixel format is printed on failure, since several rows expect the same blank label.
    for (const auto& row : rows) EXPECT_EQ(h264LabelText(row.in), row.label) << row.in.pixelFormatMode;
}

TEST(DecodingControls, NativeModeShowsHardwareOnAndTenBitOffDisabled) {
    // The choices passed in are hardware off and 10-bit on. Native mode shows the opposite of both
    // and locks them, as they have no say there.
    const DecodingControls native = decodingControlsForMode(0, false, true);
    EXPECT_TRUE(native.gpuChecked);
    EXPECT_FALSE(native.gpuEnabled);
    EXPECT_FALSE(native.tenBitChecked);
    EXPECT_FALSE(native.tenBitEnabled);
    EXPECT_EQ(native.decodingLabel, "NT");
    // The same two choices in FF mode are shown as given and can be changed.
    const DecodingControls ff = decodingControlsForMode(1, false, true);
    EXPECT_FALSE(ff.gpuChecked);
    EXPECT_TRUE(ff.tenBitChecked);
    EXPECT_TRUE(ff.gpuEnabled && ff.tenBitEnabled);
    EXPECT_EQ(ff.message, "FFmpeg");
    // A change is refused when both conditions hold; either one alone lets it through.
    EXPECT_TRUE(isDecodingChangeRefused(true, true));
    EXPECT_FALSE(isDecodingChangeRefused(false, true));
    EXPECT_FALSE(isDecodingChangeRefused(true, false));
}

TEST(StatusThread, ACooperativeThreadStopsAndAStuckOneIsLetGo) {
    // Looks at the cancelled flag every 5 ms, so it ends soon after being asked and the wait
    // reports success.
    StatusThread cooperative([](const StatusThread::State& state) {
        while (!state.cancelled) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    EXPECT_TRUE(cancelAndWaitForStatusThread(cooperative));

    // Shared and captured by value, because the stuck thread goes on running after the wait has
    // given up and still reads the flag; a reference to a local could outlive it.
    auto release = std::make_shared<std::atomic<bool>>(false);
    StatusThread stuck([release](const StatusThread::State&) {
        while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    QElapsedTimer timer;
    timer.start();
    // The limit is in seconds. This thread ignores cancellation, so the wait must use up its full
    // second and then return false.
    EXPECT_FALSE(cancelAndWaitForStatusThread(stuck, 1));
    EXPECT_GE(timer.elapsed(), 1000);
    EXPECT_LT(timer.elapsed(), 5000);  // let go after its second, not held until it ends
    *release = true;  // let it end by itself after it was let go
}

}  // namespace
