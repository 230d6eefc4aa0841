// Numbers that arrive from outside (a hand-edited store or record, a command
// line, a caller of the output's volume) are refused when they are not finite and
// held to their range otherwise; none of them reaches the sound as anything
// louder than the loudest volume.
#include "engine/my_caopengl_layer.h"
#include "log_capture.h"
#include "platform/audio_output_unit.h"
#include "platform/defaults.h"
#include "playlist/record_values.h"
#include "store_file.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kStartVolume = 2.0f;

struct VolumeCase {
    const char* name;
    float requested;
    float expected;  // what the output applies afterwards
};

// Two rules are mixed here. A value that is not finite changes nothing, so the start volume stays;
// a finite one is clamped, so 1e30 becomes the maximum and -3 becomes 0, while 3.5 passes
// unchanged.
const VolumeCase kVolumeCases[] = {
    {"nan", kNaN, kStartVolume},           {"plusInfinity", kInf, kStartVolume},
    {"minusInfinity", -kInf, kStartVolume}, {"huge", 1e30f, kMaximumOutputVolume},
    {"negative", -3.0f, 0.0f},             {"largestNegative", -std::numeric_limits<float>::max(), 0.0f},
    {"inRange", 3.5f, 3.5f},
};

class HostileVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(HostileVolumeTest, TheOutputUnitKeepsItsVolumeInRange) {
    const std::unique_ptr<AudioOutputUnit> unit = makeHeadlessAudioOutputUnit();
    unit->setVolume(kStartVolume);
    unit->setVolume(GetParam().requested);
    // Exact comparison works because the result is either a value passed in or a bound. A NaN that
    // slipped through would fail too, since NaN equals nothing.
    EXPECT_EQ(unit->volume(), GetParam().expected);
}

TEST_P(HostileVolumeTest, TheEngineKeepsItsVolumeInRange) {
    MyCAOpenGLLayer engine;
    engine.setVolume(kStartVolume);
    engine.setVolume(GetParam().requested);
    EXPECT_EQ(engine.volumeOfOutputUnit(), GetParam().expected);
}

// A quiet sine through the applied volume: never louder than five times itself.
TEST_P(HostileVolumeTest, AQuietSignalStaysQuiet) {
    const std::unique_ptr<AudioOutputUnit> unit = makeHeadlessAudioOutputUnit();
    unit->setVolume(kStartVolume);
    unit->setVolume(GetParam().requested);
    // Five times this peak is 0.45, well below a full scale of 1.0, so clipping cannot hide a
    // volume that is too high.
    constexpr float kPeak = 0.09f;
    std::array<float, 480> samples{};
    // At 0.0576 radians a sample, a quarter wave takes about 27 samples: sample 27 is at 1.555
    // radians, where the sine is 0.9999. The array therefore holds a value close enough to the
    // true peak for the 0.99 bound below.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = kPeak * std::sin(float(i) * 0.0576f);
    AudioStreamFormat format;
    // Four-byte float matches the element type of the array that is handed over as raw samples.
    format.bytesPerSample = 4;
    format.isFloat = true;
    applyVolume(samples.data(), int(samples.size()), format, unit->volume());
    float loudest = 0.0f;
    // std::max keeps its first argument when the second is NaN, so samples turned into NaN would
    // leave this at zero and fail the lower bound wherever a volume above zero is expected.
    for (float sample : samples) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_LE(loudest, kPeak * GetParam().expected + 1e-6f);
    // The upper bound alone would also accept silence. With an expected volume of 0 the two bounds
    // together demand a peak between 0 and 1e-6.
    EXPECT_GE(loudest, kPeak * GetParam().expected * 0.99f);
}

// The case name becomes part of the test's name, so names must be unique in their table and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Values, HostileVolumeTest, ::testing::ValuesIn(kVolumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the store ----

struct PlantedCase {
    const char* name;
    QByteArray cbor;  // what a hand edit or damage left in the file
};

// CBOR: f9 half, fa single, fb double; a1 a map of one pair; 69 a nine-byte text.
const PlantedCase kPlantedCases[] = {
    {"halfNaN", QByteArray::fromHex("f97e00")},
    {"singleNaN", QByteArray::fromHex("fa7fc00000")},
    {"doublePlusInfinity", QByteArray::fromHex("fb7ff0000000000000")},
    {"halfMinusInfinity", QByteArray::fromHex("f9fc00")},
    {"nanInsideAMap", QByteArray::fromHex("a1") + QByteArray::fromHex("69") + "Helvetica" + QByteArray::fromHex("f97e00")},
    {"nanInsideAList", QByteArray::fromHex("82f93c00f97e00")},
};

class PlantedNumberTest : public ::testing::TestWithParam<PlantedCase> {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("zembrix/settings.sqlite3")); }
    QTemporaryDir dir_;
};

TEST_P(PlantedNumberTest, IsIgnoredOnceLoggedAndTheRegisteredValueAnswers) {
    { Defaults(path()).setObject(0.5f, QStringLiteral("Other")); }
    // The bytes go into the file directly because setObject refuses such numbers. The store in the
    // block above is already destroyed by now and has left a file with one good entry.
    ASSERT_TRUE(store_file::plant(path(), QStringLiteral("Volume"), GetParam().cbor));
    // Capturing starts after the preparation and before the store is opened, so a line written on
    // opening counts as well as one written on reading.
    LogCapture log;
    Defaults store(path());
    store.registerDefaults({{QStringLiteral("Volume"), 1.0f}});
    // The registered 1.0 answers in place of the planted value, and differs from the 0.5 of the
    // other entry.
    EXPECT_EQ(store.objectForKey(QStringLiteral("Volume")), QVariant(1.0f));
    EXPECT_EQ(store.floatForKey(QStringLiteral("Volume")), 1.0f);
    // The damaged entry no longer counts as stored, while its good neighbour survives.
    EXPECT_EQ(store.storedKeys(), QStringList{QStringLiteral("Other")});
    // Two reads still leave a single line. The assertion is fatal because first() must not be
    // called on an empty list.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(QLatin1String("\"Volume\"")));
}

INSTANTIATE_TEST_SUITE_P(Values, PlantedNumberTest, ::testing::ValuesIn(kPlantedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreNumbers, NonFiniteValuesAreNotWrittenAndChangeNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zembrix/settings.sqlite3"));
    Defaults store(path);
    ASSERT_TRUE(store.setObject(0.5f, QStringLiteral("Volume")));
    LogCapture log;
    // A number that is not finite is refused at the top level and also inside a map or a list,
    // where the finite 1 beside it does not save the list.
    const QVariant hostile[] = {QVariant(kNaN), QVariant(std::numeric_limits<double>::infinity()),
                                QVariant(QVariantMap{{QStringLiteral("Helvetica"), QVariant(-kInf)}}),
                                QVariant(QVariantList{1, std::numeric_limits<double>::quiet_NaN()})};
    for (const QVariant& value : hostile) EXPECT_FALSE(store.setObject(value, QStringLiteral("Volume")));
    EXPECT_EQ(log.lines().size(), std::size(hostile));
    EXPECT_EQ(store.floatForKey(QStringLiteral("Volume")), 0.5f);
    // A second store on the same path shows that the file kept 0.5, not just the first object.
    EXPECT_EQ(Defaults(path).floatForKey(QStringLiteral("Volume")), 0.5f);
}

TEST(StoreNumbers, NumbersBeyondAFloatSaturateAndTextsOfNaNReadAsZero) {
    Defaults store{QString()};
    // 1e300 is finite as a double and may be stored, but a float ends near 3.4e38, so reading
    // saturates. The texts are stored as texts; those that do not give a finite number, such as
    // 1e400, which is beyond even a double, read as zero.
    const struct {
        QVariant stored;
        float expected;
    } cases[] = {
        {QVariant(1e300), std::numeric_limits<float>::max()},
        {QVariant(-1e300), -std::numeric_limits<float>::max()},
        {QVariant(QStringLiteral("nan")), 0.0f},
        {QVariant(QStringLiteral("-inf")), 0.0f},
        {QVariant(QStringLiteral("1e400")), 0.0f},
        {QVariant(QStringLiteral("2.5")), 2.5f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.setObject(c.stored, QStringLiteral("n")));
        EXPECT_EQ(store.floatForKey(QStringLiteral("n")), c.expected) << c.stored.toString().toStdString();
        // Only zero or not zero is compared: 2.5 must give some integer other than 0, and the
        // unreadable texts must give 0.
        EXPECT_EQ(store.integerForKey(QStringLiteral("n")) == 0, c.expected == 0.0f) << c.stored.toString().toStdString();
    }
}

// ---- numbers inside the playback records ----

TEST(RecordNumbers, NonFiniteNumbersAreNoRecordNumbersAndHugeOnesSaturate) {
    constexpr double kNaND = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfD = std::numeric_limits<double>::infinity();
    // A whole number, so the same fallback serves both readers, and one that no stored value in
    // the table would produce.
    constexpr double kFallback = 7.0;
    // The two readers part on huge values: 1e300 stays as it is for a double, but the integer is
    // held at 9.0e18, just inside the 64-bit limit of about 9.22e18. Fractions are cut, so 12.5
    // reads as 12.
    const struct {
        const char* name;
        QVariant stored;
        double asDouble;
        qint64 asInteger;
    } cases[] = {
        {"nan", kNaND, kFallback, qint64(kFallback)},
        {"plusInfinity", kInfD, kFallback, qint64(kFallback)},
        {"minusInfinityFloat", -kInf, kFallback, qint64(kFallback)},
        {"huge", 1e300, 1e300, qint64(9.0e18)},
        {"hugeNegative", -1e300, -1e300, qint64(-9.0e18)},
        {"position", 12.5, 12.5, 12},
        {"whole", qint64(-40), -40.0, -40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recordDouble(c.stored, kFallback), c.asDouble) << c.name;
        EXPECT_EQ(recordInteger(c.stored, qint64(kFallback)), c.asInteger) << c.name;
    }
    // A NaN delay is dropped with its key, while finite ones are held to 32 bits: 1e300 and 2^40
    // (1099511627776) both become 2147483647, and -250 stays.
    const CaptionDelays delays = captionDelaysFromValue(
        QVariantMap{{"nan", kNaND}, {"huge", 1e300}, {"wide", qint64(1) << 40}, {"fine", -250}});
    EXPECT_FALSE(delays.contains("nan"));
    EXPECT_EQ(delays.value("huge"), std::numeric_limits<qint32>::max());
    EXPECT_EQ(delays.value("wide"), std::numeric_limits<qint32>::max());
    EXPECT_EQ(delays.value("fine"), -250);
}

// ---- the command line ----

struct OptionCase {
    const char* name;
    QStringList args;
    int exitCode;  // 2: refused as a usage error; 1: taken, then the missing file failed
};

// The files do not exist, so an accepted option still ends in exit code 1 and nothing plays. Being
// finite is not enough: 1e300 is refused as a position. 4294967296 is 2^32, which would wrap to 0
// if it were cut to 32 bits.
const OptionCase kOptionCases[] = {
    {"seekNaN", {"play", "/nonexistent.mp4", "--seek", "nan"}, 2},
    {"seekInfinity", {"play", "/nonexistent.mp4", "--seek", "inf"}, 2},
    {"seekMinusInfinity", {"play", "/nonexistent.mp4", "--seek", "-inf"}, 2},
    {"seekHuge", {"play", "/nonexistent.mp4", "--seek", "1e300"}, 2},
    {"seekBeyondDouble", {"play", "/nonexistent.mp4", "--seek", "1e400"}, 2},
    {"seekNegative", {"play", "/nonexistent.mp4", "--seek", "-1"}, 2},
    {"secondsNaN", {"play", "/nonexistent.mp4", "--seconds", "NaN"}, 2},
    {"secondsInfinity", {"play", "/nonexistent.mp4", "--seconds", "infinity"}, 2},
    {"seekInRange", {"play", "/nonexistent.mp4", "--seek", "2.5", "--seconds", "1"}, 1},
    {"threadsHuge", {"bench-decode", "/nonexistent.mp4", "--threads", "99999999999"}, 2},
    {"threadsNegative", {"bench-decode", "/nonexistent.mp4", "--threads", "-2"}, 2},
    {"threadsNaN", {"bench-decode", "/nonexistent.mp4", "--threads", "nan"}, 2},
    {"threadsInRange", {"bench-decode", "/nonexistent.mp4", "--threads", "2"}, 1},
    {"opsHuge", {"soak", "/nonexistent.mp4", "--ops", "99999999999", "--seed", "1"}, 2},
    {"opsZero", {"soak", "/nonexistent.mp4", "--ops", "0", "--seed", "1"}, 2},
    {"seedNegative", {"soak", "/nonexistent.mp4", "--ops", "5", "--seed", "-1"}, 2},
    {"controllerOpsNaN", {"soak", "--controller", "/nonexistent", "--ops", "nan", "--seed", "1"}, 2},
    {"encodingHuge", {"captions", "/nonexistent.srt", "--encoding", "4294967296"}, 2},
};

class CliNumberTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CliNumberTest, RefusesWhatIsNotAFiniteNumberInRange) {
    QTemporaryDir config;
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A configuration directory of its own keeps the child process away from the settings of
    // whoever runs the tests.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("ZEMBRIX_AUDIO"), QStringLiteral("headless"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(ZEMBRIX_CLI_PATH), GetParam().args);
    // This also fails when the program could not be started, so the checks below see only a
    // process that ran to its end.
    ASSERT_TRUE(cli.waitForFinished(60000));
    // The exit code means something only after a normal exit; after a crash it is not valid.
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), GetParam().exitCode) << cli.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, CliNumberTest, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
