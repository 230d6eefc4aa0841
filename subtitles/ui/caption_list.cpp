// The inspector's caption list: under the sound list, a heading and either
// the one entry's label or a check box per entry and one for showing both in
// one block. Ticking chooses the entries shown first and second; the set
// decides, the boxes follow it.
#include "subtitles/ui/caption_controller.h"

#include "platform/localized.h"
#include "subtitles/my_subtitle.h"
#include "subtitles/ui/caption_control_rules.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace {

// A row looks like the sound list's rows: a box, lit when chosen.
const QString kRowStyle = QStringLiteral(
    "QCheckBox { color: white; background: transparent; spacing: 4px; }"
    "QCheckBox::indicator { width: 12px; height: 12px; image: url(:/images/checkbox.svg); }"
    "QCheckBox::indicator:checked { image: url(:/images/checkboxalt.svg); }");

QList<QCheckBox*> rowsOf(QWidget* matrix) {
    QList<QCheckBox*> rows = matrix ? matrix->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly) : QList<QCheckBox*>();
    std::sort(rows.begin(), rows.end(), [](QCheckBox* a, QCheckBox* b) { return a->y() < b->y(); });
    return rows;
}

}  // namespace

QWidget* CaptionController::makeCaptionCheckBoxes(QWidget* content, const QStringList& labels, QRect place,
                                                  const QFont& font) {
    auto* rows = new QWidget(content);
    rows->setObjectName(QStringLiteral("captionMatrix"));
    rows->setGeometry(place);
    for (int row = 0; row < labels.size(); ++row) {
        auto* box = new QCheckBox(captions::shortenedCaptionLabel(labels[row]), rows);
        box->setObjectName(QStringLiteral("captionRow%1").arg(row));
        box->setGeometry(0, captions::kCaptionRowPitch * row, place.width(), captions::kCaptionRowHeight);
        box->setFont(font);
        box->setStyleSheet(kRowStyle);
        connect(box, &QCheckBox::clicked, this, [this, row] { captionMatrixAction(row); });
    }
    return rows;
}

void CaptionController::displayCaptionLists() {
    QWidget* content = needs_.inspectorContent();
    if (!iSubtitle_ || !content) return;
    const QStringList labels = iSubtitle_->matrixLabels();
    if (labels.isEmpty()) return;
    removeCaptionLists();
    const captions::CaptionListGeometry geometry =
        captions::captionListGeometry(needs_.inspectorContentHeight(), int(labels.size()));
    needs_.setInspectorContentHeight(geometry.windowHeight);
    const InspectorColumns columns = needs_.inspectorColumns();
    captionLabelMatrix_ =
        needs_.makeInspectorLine(content, localized(QStringLiteral("CAPTIONLABEL")),
                                 columns.headingX, geometry.top, columns.headingWidth, Qt::AlignRight);
    captionLabelMatrix_->setObjectName(QStringLiteral("captionLabelMatrix"));
    if (labels.size() == 1) {
        captionMatrix_ = needs_.makeInspectorLine(content, captions::shortenedCaptionLabel(labels[0]),
                                                  columns.valueX, geometry.top,
                                                  columns.valueWidth, Qt::AlignLeft);
        captionMatrix_->setObjectName(QStringLiteral("captionMatrix"));
    } else {
        captionMatrix_ = makeCaptionCheckBoxes(
            content, labels, QRect(columns.valueX, geometry.top, columns.valueWidth, geometry.listHeight),
            columns.rowFont);
        captionMatrixSelectRows(iSubtitle_->matrixSelecteds(true));
    }
    captionLabelMatrix_->show();
    captionMatrix_->show();
}

QWidget* CaptionController::captionMatrix() const { return captionMatrix_; }

void CaptionController::removeCaptionLists() {
    for (QWidget* list : {static_cast<QWidget*>(captionLabelMatrix_), captionMatrix_.data()})
        if (list) list->deleteLater();
    captionLabelMatrix_ = nullptr;
    captionMatrix_ = nullptr;
}

void CaptionController::captionMatrixAction(int row) {
    if (!iSubtitle_) return;
    const QString result = iSubtitle_->toggleRow(row);
    // The box clicked has toggled itself; when the set let go of another
    // entry too, all boxes follow the set once this click is over.
    if (result.startsWith(QLatin1String("unsel"))) {
        QTimer::singleShot(0, this, [this] {
            if (iSubtitle_) captionMatrixSelectRows(iSubtitle_->matrixSelecteds(true));
        });
    }
    emit captionOrderChanged(iSubtitle_->reOpenSubtitleIdxs());
    removeAllTextLayer();
    iSubtitle_->resetSortedIdx();
    refreshSubSecondLabelMsgTextLayer(false);
}

void CaptionController::captionMatrixSelectRows(const std::vector<qint64>& rows) {
    const QList<QCheckBox*> boxes = rowsOf(captionMatrix_);
    for (QCheckBox* box : boxes) box->setChecked(false);
    for (qint64 row : rows)
        if (row >= 0 && row < boxes.size()) boxes[int(row)]->setChecked(true);
}
