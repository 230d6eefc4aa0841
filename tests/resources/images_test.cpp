// Every image the program asks for by name is in the resource file under the
// same base name, decodes, and draws something at the size it is shown at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace {

struct NamedImage {
    const char* name;  // as the program names it
    QSize shownAt;     // points, the size of the control or cell that shows it
};

const NamedImage kNamedImages[] = {
    // control bar buttons
    {"x_info.tiff", {24, 24}}, {"x_playlist.tiff", {24, 24}}, {"x_minus.tiff", {24, 24}},
    {"x_plus.tiff", {24, 24}}, {"x_next.tiff", {24, 24}}, {"x_prev.tiff", {24, 24}},
    {"x_full.tiff", {24, 24}}, {"x_fullalt.tiff", {24, 24}}, {"x_speaker.tiff", {24, 24}},
    {"play.svg", {24, 24}}, {"pause.svg", {24, 24}}, {"mute.svg", {24, 24}}, {"volume_low.svg", {24, 24}},
    // window buttons, both sets, at rest, under the pointer and pressed
    {"close.tiff", {16, 16}}, {"close_enter.tiff", {16, 16}}, {"close_pushed.svg", {16, 16}},
    {"min.tiff", {16, 16}}, {"min_enter.tiff", {16, 16}}, {"min_pushed.svg", {16, 16}},
    {"zoom.tiff", {16, 16}}, {"zoom_enter.tiff", {16, 16}}, {"zoom_pushed.svg", {16, 16}},
    {"x_close.tiff", {16, 16}}, {"x_close_enter.tiff", {16, 16}}, {"x_close_pushed.tiff", {16, 16}},
    {"x_min.tiff", {16, 16}}, {"x_min_enter.tiff", {16, 16}}, {"x_min_pushed.tiff", {16, 16}},
    {"x_zoom.tiff", {16, 16}}, {"x_zoom_enter.tiff", {16, 16}}, {"x_zoom_pushed.tiff", {16, 16}},
    // slider knobs
    {"knob.tiff", {16, 16}}, {"knobalt.tiff", {16, 16}}, {"x_knob.tiff", {16, 16}}, {"x_knobalt.tiff", {16, 16}},
    // playlist rows, inspector check boxes
    {"folder.tiff", {16, 16}}, {"folderalt.tiff", {16, 16}}, {"folderbk.tiff", {16, 16}},
    {"file.tiff", {16, 16}}, {"filealt.tiff", {16, 16}},
    {"checkbox.tiff", {14, 14}}, {"checkboxalt.tiff", {14, 14}},
};

// The program's "name.tiff" is shipped as ":/images/name.svg".
QString resourcePath(const QString& name) {
    return QStringLiteral(":/images/%1.svg").arg(name.section(u'.', 0, 0));
}

int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

TEST(Images, EveryNamedImageDecodesAndDrawsAtItsSize) {
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("svg")) << "Qt's SVG image plugin is missing";
    for (const NamedImage& named : kNamedImages) {
        SCOPED_TRACE(named.name);
        QImageReader reader(resourcePath(QString::fromLatin1(named.name)));
        EXPECT_EQ(reader.size(), named.shownAt);
        reader.setScaledSize(named.shownAt * 2);  // a 2x screen
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_GT(paintedPixels(image), 8);
    }
}

TEST(Images, EveryDrawingInTheFolderIsInTheResourceFile) {
    const QDir folder(QDir(qEnvironmentVariable("ZEMBRIX_SOURCE_DIR")).filePath("resources/images"));
    const QStringList drawings = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(drawings.isEmpty());
    for (const QString& drawing : drawings) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/") + drawing)) << drawing.toStdString();
    }
}

}  // namespace
