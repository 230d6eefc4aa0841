// The inspector's caption list: under the sound list, a heading and either
// the one entry's label or a check box per entry and one for showing both in
// one block. Ticking chooses the entries shown first and second; the set
// decides, the boxes follow it.
#include "app/ui/app_controller.h"

#include "controller/ui/inspector_window.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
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

QWidget* makeCheckBoxes(AppController& c, const QStringList& labels, const captions::CaptionListGeometry& geometry) {
    auto* rows = new QWidget(c.iContentView);
    rows->setObjectName(QStringLiteral("captionMatrix"));
    rows->setGeometry(inspector::valueX(), geometry.top, inspector::valueWidth(), geometry.listHeight);
    for (int row = 0; row < labels.size(); ++row) {
        auto* box = new QCheckBox(captions::shortenedCaptionLabel(labels[row]), rows);
        box->setObjectName(QStringLiteral("captionRow%1").arg(row));
        box->setGeometry(0, captions::kCaptionRowPitch * row, inspector::valueWidth(), captions::kCaptionRowHeight);
        box->setFont(inspector::smallControlFont());
        box->setStyleSheet(kRowStyle);
        QObject::connect(box, &QCheckBox::clicked, &c, [&c, row] { c.captionMatrixAction(row); });
    }
    return rows;
}

QList<QCheckBox*> rowsOf(QWidget* matrix) {
    QList<QCheckBox*> rows = matrix ? matrix->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly) : QList<QCheckBox*>();
    std::sort(rows.begin(), rows.end(), [](QCheckBox* a, QCheckBox* b) { return a->y() < b->y(); });
    return rows;
}

}  // namespace

void AppController::displayCaptionLists() {
    if (!iSubtitle || !iContentView) return;
    const QStringList labels = iSubtitle->matrixLabels();
    if (labels.isEmpty()) return;
    removeCaptionLists();
    const captions::CaptionListGeometry geometry =
        captions::captionListGeometry(inspectorContentHeight(), int(labels.size()));
    setInspectorContentHeight(geometry.windowHeight);
    captionLabelMatrix = inspector::makeLine(iContentView, localized(QStringLiteral("CAPTIONLABEL")),
                                             inspector::kHeadingX, geometry.top, inspector::headingWidth(),
                                             Qt::AlignRight);
    captionLabelMatrix->setObjectName(QStringLiteral("captionLabelMatrix"));
    if (labels.size() == 1) {
        captionMatrix = inspector::makeLine(iContentView, captions::shortenedCaptionLabel(labels[0]),
                                            inspector::valueX(), geometry.top, inspector::valueWidth(), Qt::AlignLeft);
        captionMatrix->setObjectName(QStringLiteral("captionMatrix"));
    } else {
        captionMatrix = makeCheckBoxes(*this, labels, geometry);
        captionMatrixSelectRows(iSubtitle->matrixSelecteds(true));
    }
    captionLabelMatrix->show();
    captionMatrix->show();
}

void AppController::removeCaptionLists() {
    for (QWidget* list : {static_cast<QWidget*>(captionLabelMatrix), captionMatrix})
        if (list) list->deleteLater();
    captionLabelMatrix = nullptr;
    captionMatrix = nullptr;
}

void AppController::captionMatrixAction(int row) {
    if (!iSubtitle) return;
    const QString result = iSubtitle->toggleRow(row);
    // The box clicked has toggled itself; when the set let go of another
    // entry too, all boxes follow the set once this click is over.
    if (result.startsWith(QLatin1String("unsel"))) {
        QTimer::singleShot(0, this, [this] {
            if (iSubtitle) captionMatrixSelectRows(iSubtitle->matrixSelecteds(true));
        });
    }
    currentEntry().reOpenSubtitleIdxs = iSubtitle->reOpenSubtitleIdxs();
    removeAllTextLayer();
    iSubtitle->resetSortedIdx();
    refreshSubSecondLabelMsgTextLayer(false);
}

void AppController::captionMatrixSelectRows(const std::vector<qint64>& rows) {
    const QList<QCheckBox*> boxes = rowsOf(captionMatrix);
    for (QCheckBox* box : boxes) box->setChecked(false);
    for (qint64 row : rows)
        if (row >= 0 && row < boxes.size()) boxes[int(row)]->setChecked(true);
}
