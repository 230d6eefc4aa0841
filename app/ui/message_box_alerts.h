// The application's alerts: modal QMessageBoxes over the main window.
#pragma once

#include "platform/alerts.h"

#include <QPointer>
#include <QWidget>

class MessageBoxAlerts : public AlertPresenter {
public:
    explicit MessageBoxAlerts(QWidget* parent) : parent_(parent) {}
    int present(const AlertRequest& request) override;

private:
    QPointer<QWidget> parent_;
};
