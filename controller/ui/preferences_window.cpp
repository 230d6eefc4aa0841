// The preferences window's contents: the message check box, the decoding
// controls, the caption controls and the where button, in four groups.
#include "controller/ui/preferences.h"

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
// Fixed, so that a slider keeps its length when the text beside it changes.
constexpr int kValueFieldWidth = 36;
constexpr int kWindowWidth = 440;

// The box starts without a parent. It gets one, and with it an owner, when its layout is installed
// in a widget, so every caller must add it to a layout.
QCheckBox* makeCheck(const QString& objectName, const QString& title) {
    auto* box = new QCheckBox(title);
    box->setObjectName(objectName);
    return box;
}

// A slider with its value field to the right.
QWidget* sliderRow(PreferenceSlider*& slider, QLabel*& field, const QString& objectName, double minimum,
                   double maximum, double step) {
    // The slider and field are handed back through the reference parameters, so the caller's
    // members point at widgets that the returned row owns.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider = new PreferenceSlider(minimum, maximum, step);
    slider->setObjectName(objectName);
    field = new QLabel;
    // The name is the slider's with "TF" added: "fontSizeSlider" gives "fontSizeSliderTF", which
    // is not the name of the member fontSizeTF_.
    field->setObjectName(objectName + QStringLiteral("TF"));
    field->setFixedWidth(kValueFieldWidth);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(slider, 1);
    layout->addWidget(field);
    return row;
}

// A separator takes up an index like any other item, so an item's index is its place in
// encodingMenuItems(). With two titles, a separator and a title, the last one has index 3, not 2.
// Adding or moving an entry shifts the indexes after it.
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

}  // namespace

// With an owner and the Window flag, this is a window of its own that the owner deletes; the
// QPointer then turns null, but the plain control pointers do not. The groups are built in the
// body, after the members' nullptr initializers have run, because each group function fills some
// of those members.
Preferences::Preferences(QWidget* owner, MyCAOpenGLLayer& engine, NamedMutex& movieMutex, Needs needs)
    : window_(new QWidget(owner, Qt::Window)), engine_(engine), movieMutex_(movieMutex), needs_(std::move(needs)) {
    QWidget* window = window_;
    window->setObjectName(QStringLiteral("pWindow"));
    window->setWindowTitle(tr("Preferences"));
    // Closing only hides the window. It is built once, so the control pointers must stay valid for
    // the next opening.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(generalGroup());
    layout->addWidget(decodingGroup());
    layout->addWidget(captionGroup());
    layout->addWidget(whereGroup());
    layout->addStretch(1);
    // The width is fixed first, so that adjustSize is left with only the height to fit to the
    // groups.
    window->setFixedWidth(kWindowWidth);
    window->adjustSize();
}

// Uses clicked, which setChecked does not emit, so showing a stored value does not store it again.
// The bool becomes the 1 or 0 that the handler takes as its state.
QWidget* Preferences::generalGroup() {
    auto* group = new QGroupBox(tr("General"));
    auto* layout = new QVBoxLayout(group);
    isShowMessageCheck_ = makeCheck(QStringLiteral("isShowMessageCheck"), tr("Show on-screen messages"));
    layout->addWidget(isShowMessageCheck_);
    connect(isShowMessageCheck_, &QCheckBox::clicked, this,
            [this](bool checked) { clickIsShowMessageCheck(checked ? 1 : 0); });
    return group;
}

// The pop-up reports the chosen item by index, so the order of the two titles matters and their
// translation does not. QComboBox also emits activated when the user picks the item that is
// already current, so a receiver of decodingChosen can get an unchanged mode.
QWidget* Preferences::decodingGroup() {
    auto* group = new QGroupBox(tr("Decoding"));
    auto* layout = new QFormLayout(group);
    decodingPUBT_ = new QComboBox;
    decodingPUBT_->setObjectName(QStringLiteral("decodingPUBT"));
    decodingPUBT_->addItems({tr("Native (GStreamer)"), tr("FFmpeg")});
    isGPUAccCheck_ = makeCheck(QStringLiteral("isGPUAccCheck"), tr("Hardware decoding of H.264"));
    is10bitModeCheck_ = makeCheck(QStringLiteral("is10bitModeCheck"), tr("10-bit pictures"));
    layout->addRow(tr("Decoder:"), decodingPUBT_);
    layout->addRow(QString(), isGPUAccCheck_);
    layout->addRow(QString(), is10bitModeCheck_);
    isFastSeekingCheck_ = makeCheck(QStringLiteral("isFastSeekingCheck"), tr("Fast seeking (nearest key frame)"));
    layout->addRow(QString(), isFastSeekingCheck_);
    // Handled by this class itself, while the pop-up and the two boxes below only pass the user's
    // choice on as signals.
    connect(isFastSeekingCheck_, &QCheckBox::clicked, this, [this](bool on) { clickIsFastSeekingCheck(on ? 1 : 0); });
    // Only what the user does: the program sets them with signals blocked.
    connect(decodingPUBT_, &QComboBox::activated, this, &Preferences::decodingChosen);
    connect(isGPUAccCheck_, &QCheckBox::clicked, this, [this](bool on) { emit gpuAccelerationClicked(on ? 1 : 0); });
    connect(is10bitModeCheck_, &QCheckBox::clicked, this, [this](bool on) { emit tenBitModeClicked(on ? 1 : 0); });
    return group;
}

// Builds the caption controls but connects none of them and gives the sliders and fields no stored
// values. Until something fills them in, the font button and the value fields are blank.
QWidget* Preferences::captionGroup() {
    auto* group = new QGroupBox(tr("Captions"));
    auto* layout = new QFormLayout(group);
    auto* fontRow = new QWidget;
    auto* fontLayout = new QHBoxLayout(fontRow);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    fontNameButton_ = new QPushButton;
    fontNameButton_->setObjectName(QStringLiteral("fontNameButton"));
    fontNameButton_->setFixedWidth(kFontButtonWidth);
    isFontBoldCheck_ = makeCheck(QStringLiteral("isFontBoldCheck"), tr("Bold"));
    fontLayout->addWidget(fontNameButton_);
    fontLayout->addWidget(isFontBoldCheck_);
    fontLayout->addStretch(1);
    layout->addRow(tr("Font:"), fontRow);
    // The slider and field members are null until sliderRow assigns them, so nothing may use them
    // before this row is built.
    layout->addRow(tr("Size:"), sliderRow(fontSizeSlider_, fontSizeTF_, QStringLiteral("fontSizeSlider"), kSizeMinimum,
                                          kSizeMaximum, kSizeStep));
    layout->addRow(tr("Line spacing:"), sliderRow(captionSpacingSlider_, captionSpacingTF_,
                                                  QStringLiteral("captionSpacingSlider"), kSpacingMinimum,
                                                  kSpacingMaximum, kSpacingStep));
    // With a step of 1.0 the slider's own integer equals the margin in hundredths: 45 stands for
    // 0.45.
    layout->addRow(tr("Bottom margin:"), sliderRow(captionMarginSlider_, captionMarginTF_,
                                                   QStringLiteral("captionMarginSlider"), kMarginMinimum,
                                                   kMarginMaximum, kMarginStep));
    textEncodingPUBT_ = textEncodingPopUp();
    layout->addRow(tr("Text encoding:"), textEncodingPUBT_);
    return group;
}

// The button starts with the title for no chosen folder and keeps it until a path is set. Its
// fixed width keeps a long path from stretching the row.
QWidget* Preferences::whereGroup() {
    auto* group = new QGroupBox(tr("Video folder"));
    auto* layout = new QHBoxLayout(group);
    auto* button = new QPushButton(localized(QStringLiteral("WHERENOTCHOOSED")));
    button->setObjectName(QStringLiteral("whereButton"));
    button->setFixedWidth(kWhereButtonWidth);
    whereButton_ = button;
    layout->addWidget(button);
    layout->addStretch(1);
    // One signal is connected straight to the other. Qt drops the checked argument of clicked,
    // since whereButtonClicked takes none.
    connect(button, &QPushButton::clicked, this, &Preferences::whereButtonClicked);
    return group;
}
