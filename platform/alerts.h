// The one seam through which the player shows modal alerts. The application
// installs a QMessageBox-backed presenter; tests install a scripted one that
// records what was shown and answers with prepared button indexes.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

enum class AlertStyle { Warning, Informational, Critical };

struct AlertRequest {
    QString title;     // already localized and formatted
    QString text;      // already localized and formatted
    QStringList buttons;  // first is the default; empty means one "OK"
    AlertStyle style = AlertStyle::Warning;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert modally; returns the index of the button chosen (0 = first).
    virtual int present(const AlertRequest& request) = 0;
};

namespace Alerts {

// Installs the presenter used by show(); the previous one is returned.
std::shared_ptr<AlertPresenter> install(std::shared_ptr<AlertPresenter> presenter);

// Shows an alert on the main thread (hopping there and waiting when called from
// another thread). With no presenter installed the alert goes to the log and the
// first button is the answer.
int show(const AlertRequest& request);

}  // namespace Alerts

// For tests and scripts: records every alert and answers from a queue (default 0).
class ScriptedAlerts : public AlertPresenter {
public:
    int present(const AlertRequest& request) override;
    std::vector<AlertRequest> shown;
    std::vector<int> answers;
};
