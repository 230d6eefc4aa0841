/*
 * Shows an alert request as a modal message box and answers with the index of the pressed button
 * in the request's own list, so callers read the result by position.
 */
#include "app/ui/message_box_alerts.h"

#include <QMessageBox>
#include <QPushButton>

int MessageBoxAlerts::present(const AlertRequest& request) {
    // parent_ is a QPointer and turns null if the window is destroyed; the box then opens without
    // a parent.
    QMessageBox box(parent_);
    box.setWindowTitle(QStringLiteral("Zembrix"));
    box.setText(request.title);
    box.setInformativeText(request.text);
    switch (request.style) {
    case AlertStyle::Warning: box.setIcon(QMessageBox::Warning); break;
    case AlertStyle::Informational: box.setIcon(QMessageBox::Information); break;
    case AlertStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    // An empty list still gets one button, so the result is never below 0.
    const QStringList titles = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < titles.size(); ++i) {
        // The first title accepts and is the default for Enter; later ones reject. With {"Delete",
        // "Cancel"}, Delete returns 0 and Cancel 1.
        QPushButton* button = box.addButton(titles[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        if (i == 0) box.setDefaultButton(button);
        buttons.push_back(button);
    }
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
    return static_cast<int>(buttons.size()) - 1;  // closed by Escape: the last (cancelling) button
}
