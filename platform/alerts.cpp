/*
 * Routes alerts to one replaceable presenter, guarded by a mutex that is held only to swap or copy
 * the pointer.
 */
#include "platform/alerts.h"

#include "platform/main_thread.h"

#include <QDebug>
#include <mutex>

namespace {
std::mutex presenterMutex;
std::shared_ptr<AlertPresenter> currentPresenter;
}  // namespace

namespace Alerts {

std::shared_ptr<AlertPresenter> install(std::shared_ptr<AlertPresenter> presenter) {
    std::lock_guard lock(presenterMutex);
    std::swap(currentPresenter, presenter);
    return presenter;
}

int show(const AlertRequest& request) {
    std::shared_ptr<AlertPresenter> presenter;
    {
        std::lock_guard lock(presenterMutex);
        // The copy keeps the presenter alive if install replaces it while the alert is open.
        presenter = currentPresenter;
    }
    if (!presenter) {
        qWarning().noquote() << "Alert:" << request.title << "-" << request.text;
        return 0;
    }
    int answer = 0;
    // Has to wait, because the lambda writes to a local by reference.
    performOnMainThread([&] { answer = presenter->present(request); }, true);
    return answer;
}

}  // namespace Alerts

int ScriptedAlerts::present(const AlertRequest& request) {
    shown.push_back(request);
    // With answers {2, 1}, three alerts return 2, 1 and 0.
    if (answers.empty()) return 0;
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}
