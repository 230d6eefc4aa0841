// The VA-API back end on a machine without a GPU: only DRM character devices
// reach FFmpeg, so a missing node, a device that is no GPU, a file or a
// folder under a node's name make creation answer null at once and without a
// line on stderr, and the movie plays on the software path. The format the
// decoder is asked for is chosen without a GPU too.
#include "engine/avc_configuration.h"
#include "engine/hardware_h264_decoder.h"
#include "engine/hardware_vaapi_decoder.h"
#include "engine/my_caopengl_layer.h"
#include "tests/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (had_) qputenv(name_, before_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray before_;
};

// What the process writes on stderr while it lives.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    std::string text() {
        restore();
        std::string text;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text.push_back(char(c));
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

HardwareDecoderConfiguration configurationOf(const QString& path) {
    HardwareDecoderConfiguration configuration;
    int error = 0;
    const FormatContextRef container = openFormatContext(path, &error);
    if (!container || avformat_find_stream_info(container.get(), nullptr) < 0) return configuration;
    const int video = av_find_best_stream(container.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) return configuration;
    const AVCodecParameters* parameters = container->streams[video]->codecpar;
    const auto record =
        avcDecoderConfigurationFromExtradata(parameters->extradata, std::size_t(parameters->extradata_size));
    if (!record) return configuration;
    configuration.width = parameters->width;
    configuration.height = parameters->height;
    configuration.avcCData = record->record;
    configuration.callback = [](void*, const QVariantMap&, int, std::uint32_t, Picture) {};
    return configuration;
}

// Paths under a render node's name that are no GPU.
std::vector<QByteArray> notRenderNodes(const QTemporaryDir& folder) {
    const QByteArray file = (folder.path() + QStringLiteral("/renderD128")).toLocal8Bit();
    test_support::writeFile(QString::fromLocal8Bit(file), "not a device");
    return {"/dev/dri/renderD199-missing", "/dev/null", file, folder.path().toLocal8Bit(), "relative/renderD128"};
}

TEST(VaapiTest, NoRenderNodeMeansNoDecoderAndNoWord) {
    const HardwareDecoderConfiguration configuration = configurationOf(test_support::mediaPath("hw_bframes.mp4"));
    ASSERT_FALSE(configuration.avcCData.empty());
    const QTemporaryDir folder;
    for (const QByteArray& node : notRenderNodes(folder)) {
        const ScopedEnvironment device("ZEMBRIX_VAAPI_DEVICE", node);
        const ScopedEnvironment backEnd("ZEMBRIX_HWDEC", "vaapi");
        EXPECT_FALSE(isUsableRenderNode(QString::fromLocal8Bit(node))) << node.constData();
        StderrCapture stderrText;
        EXPECT_FALSE(createHardwareH264Decoder(configuration)) << node.constData();
        EXPECT_EQ(stderrText.text(), "") << node.constData();
    }
}

TEST(VaapiTest, RenderNodesTried) {
    {
        const ScopedEnvironment device("ZEMBRIX_VAAPI_DEVICE", "/dev/dri/renderD130");
        EXPECT_EQ(vaapiRenderNodeCandidates(), QStringList{"/dev/dri/renderD130"});
    }
    const ScopedEnvironment device("ZEMBRIX_VAAPI_DEVICE", "");
    const QStringList nodes = vaapiRenderNodeCandidates();
    ASSERT_EQ(nodes.size(), 8);
    EXPECT_EQ(nodes.front(), "/dev/dri/renderD128");
    EXPECT_EQ(nodes.back(), "/dev/dri/renderD135");
}

struct FormatCase {
    std::vector<AVPixelFormat> offered;  // without the closing AV_PIX_FMT_NONE
    AVPixelFormat chosen;
};

TEST(VaapiTest, FormatChoice) {
    const std::vector<FormatCase> cases{
        {{AV_PIX_FMT_YUV420P, AV_PIX_FMT_VAAPI}, AV_PIX_FMT_VAAPI},
        {{AV_PIX_FMT_YUV420P}, AV_PIX_FMT_YUV420P},          // a profile the GPU does not take
        {{AV_PIX_FMT_VDPAU, AV_PIX_FMT_NV12}, AV_PIX_FMT_NV12},  // another API's surfaces are no use
        {{AV_PIX_FMT_VDPAU}, AV_PIX_FMT_NONE},
        {{}, AV_PIX_FMT_NONE},
    };
    for (FormatCase c : cases) {
        c.offered.push_back(AV_PIX_FMT_NONE);
        EXPECT_EQ(chooseVaapiFormat(nullptr, c.offered.data()), c.chosen) << c.offered.size();
    }
}

// The switch left at VA-API on a machine without a GPU: the movie opens and
// plays on the software path, whatever stands under the node's name.
TEST(VaapiTest, WithoutARenderNodeTheSoftwarePathPlays) {
    const QTemporaryDir folder;
    const ScopedEnvironment backEnd("ZEMBRIX_HWDEC", "vaapi");
    for (const QByteArray& node : notRenderNodes(folder)) {
        const ScopedEnvironment device("ZEMBRIX_VAAPI_DEVICE", node);
        MyCAOpenGLLayer engine;
        ASSERT_EQ(engine.openMovieFile(test_support::mediaPath("hw_bframes.mp4")), "+1000") << node.constData();
        EXPECT_FALSE(engine.isMacSupportH264Acc()) << node.constData();
        EXPECT_EQ(engine.flagMessPTS(), kFlagMessPTSUnprobed);
        ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
        engine.setCurrentTimeSec(1.0, true);
        EXPECT_TRUE(engine.isAsynchronous());  // the software one-frame display has a picture to show
        engine.cleanBeforeQuit();
    }
}

}  // namespace
