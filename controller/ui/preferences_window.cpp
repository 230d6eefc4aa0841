// The preferences window's contents: the message check box, the decoding
// controls, the caption controls and the where button, in four groups. The
// decoding controls and the where button are connected to their handlers
// here; the caption controls are made here and connected by the captions
// concern, which owns what they change.
#include "controller/ui/preferences_window.h"

#include "app/ui/app_controller.h"
#include "controller/ui/preferences_slider.h"
#include "platform/localized.h"
#include "subtitles/caption_encodings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caption size in hundredths of the picture height, the line spacing in
// lines, the margin in hundredths (at most 0.9, as the position items allow).
constexpr double kSizeMinimum = 1.0, kSizeMaximum = 10.0, kSizeStep = 0.1;
constexpr double kSpacingMinimum = -2.0, kSpacingMaximum = 5.0, kSpacingStep = 0.1;
constexpr double kMarginMinimum = 0.0, kMarginMaximum = 90.0, kMarginStep = 1.0;
// Room for a 170-point font title and the button's frame.
constexpr int kFontButtonWidth = 190;
// Room for a shortened folder path.
constexpr int kWhereButtonWidth = 320;
constexpr int kValueFieldWidth = 36;
constexpr int kWindowWidth = 440;

QCheckBox* makeCheck(const QString& objectName, const QString& title) {
    auto* box = new QCheckBox(title);
    box->setObjectName(objectName);
    return box;
}

// A slider with its value field to the right.
QWidget* sliderRow(PreferenceSlider*& slider, QLabel*& field, const QString& objectName, double minimum,
                   double maximum, double step) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider = new PreferenceSlider(minimum, maximum, step);
    slider->setObjectName(objectName);
    field = new QLabel;
    field->setObjectName(objectName + QStringLiteral("TF"));
    field->setFixedWidth(kValueFieldWidth);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(slider, 1);
    layout->addWidget(field);
    return row;
}

QGroupBox* generalGroup(AppController& c) {
    auto* group = new QGroupBox(QObject::tr("General"));
    auto* layout = new QVBoxLayout(group);
    c.isShowMessageCheck = makeCheck(QStringLiteral("isShowMessageCheck"), QObject::tr("Show on-screen messages"));
    layout->addWidget(c.isShowMessageCheck);
    QObject::connect(c.isShowMessageCheck, &QCheckBox::clicked, &c,
                     [&c](bool checked) { c.clickIsShowMessageCheck(checked ? 1 : 0); });
    return group;
}

QGroupBox* decodingGroup(AppController& c) {
    auto* group = new QGroupBox(QObject::tr("Decoding"));
    auto* layout = new QFormLayout(group);
    auto* popUp = new QComboBox;
    popUp->setObjectName(QStringLiteral("decodingPUBT"));
    popUp->addItems({QObject::tr("Native (GStreamer)"), QObject::tr("FFmpeg")});  // item 0 native, item 1 FF
    c.decodingPUBT = popUp;
    c.isGPUAccCheck = makeCheck(QStringLiteral("isGPUAccCheck"), QObject::tr("Hardware decoding of H.264"));
    c.is10bitModeCheck = makeCheck(QStringLiteral("is10bitModeCheck"), QObject::tr("10-bit pictures"));
    layout->addRow(QObject::tr("Decoder:"), popUp);
    layout->addRow(QString(), c.isGPUAccCheck);
    layout->addRow(QString(), c.is10bitModeCheck);
    c.isFastSeekingCheck = makeCheck(QStringLiteral("isFastSeekingCheck"), QObject::tr("Fast seeking (nearest key frame)"));
    layout->addRow(QString(), c.isFastSeekingCheck);
    QObject::connect(c.isFastSeekingCheck, &QCheckBox::clicked, &c,
                     [&c](bool on) { c.clickIsFastSeekingCheck(on ? 1 : 0); });
    // Only what the user does: the program sets them with signals blocked.
    QObject::connect(popUp, &QComboBox::activated, &c, &AppController::clickDecodingPUBT);
    QObject::connect(c.isGPUAccCheck, &QCheckBox::clicked, &c, [&c](bool on) { c.clickIsGPUAccCheck(on ? 1 : 0); });
    QObject::connect(c.is10bitModeCheck, &QCheckBox::clicked, &c,
                     [&c](bool on) { c.clickIs10bitModeCheck(on ? 1 : 0); });
    return group;
}

QComboBox* textEncodingPopUp() {
    auto* popUp = new QComboBox;
    popUp->setObjectName(QStringLiteral("textEncodingPUBT"));
    for (const captions::EncodingMenuItem& item : captions::encodingMenuItems()) {
        if (item.separator) {
            popUp->insertSeparator(popUp->count());
        } else {
            popUp->addItem(item.title);
        }
    }
    return popUp;
}

QGroupBox* captionGroup(AppController& c) {
    auto* group = new QGroupBox(QObject::tr("Captions"));
    auto* layout = new QFormLayout(group);
    auto* fontRow = new QWidget;
    auto* fontLayout = new QHBoxLayout(fontRow);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    c.fontNameButton = new QPushButton;
    c.fontNameButton->setObjectName(QStringLiteral("fontNameButton"));
    c.fontNameButton->setFixedWidth(kFontButtonWidth);
    c.isFontBoldCheck = makeCheck(QStringLiteral("isFontBoldCheck"), QObject::tr("Bold"));
    fontLayout->addWidget(c.fontNameButton);
    fontLayout->addWidget(c.isFontBoldCheck);
    fontLayout->addStretch(1);
    layout->addRow(QObject::tr("Font:"), fontRow);
    layout->addRow(QObject::tr("Size:"), sliderRow(c.fontSizeSlider, c.fontSizeTF, QStringLiteral("fontSizeSlider"),
                                                   kSizeMinimum, kSizeMaximum, kSizeStep));
    layout->addRow(QObject::tr("Line spacing:"),
                   sliderRow(c.captionSpacingSlider, c.captionSpacingTF, QStringLiteral("captionSpacingSlider"),
                             kSpacingMinimum, kSpacingMaximum, kSpacingStep));
    layout->addRow(QObject::tr("Bottom margin:"),
                   sliderRow(c.captionMarginSlider, c.captionMarginTF, QStringLiteral("captionMarginSlider"),
                             kMarginMinimum, kMarginMaximum, kMarginStep));
    c.textEncodingPUBT = textEncodingPopUp();
    layout->addRow(QObject::tr("Text encoding:"), c.textEncodingPUBT);
    return group;
}

QGroupBox* whereGroup(AppController& c) {
    auto* group = new QGroupBox(QObject::tr("Video folder"));
    auto* layout = new QHBoxLayout(group);
    auto* button = new QPushButton(localized(QStringLiteral("WHERENOTCHOOSED")));
    button->setObjectName(QStringLiteral("whereButton"));
    button->setFixedWidth(kWhereButtonWidth);
    c.whereButton = button;
    layout->addWidget(button);
    layout->addStretch(1);
    QObject::connect(button, &QPushButton::clicked, &c, [&c] { c.clickWhereButton(); });
    return group;
}

}  // namespace

namespace preferences {

void build(AppController& c) {
    auto* layout = new QVBoxLayout(c.pWindow);
    layout->addWidget(generalGroup(c));
    layout->addWidget(decodingGroup(c));
    layout->addWidget(captionGroup(c));
    layout->addWidget(whereGroup(c));
    layout->addStretch(1);
    c.pWindow->setFixedWidth(kWindowWidth);
    c.pWindow->adjustSize();
}

}  // namespace preferences
