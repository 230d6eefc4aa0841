// The controller soak's alert presenter: records every alert and answers one
// that offers a choice with a random button drawn from its own seeded
// generator, so a run with the same seed answers alike.
//
// Thread: main (Alerts::show hops there).
#pragma once

#include "platform/alerts.h"

#include <random>
#include <vector>

class SoakAlerts : public AlertPresenter {
public:
    explicit SoakAlerts(unsigned seed) : random_(seed) {}

    int present(const AlertRequest& request) override {
        const int choices = request.buttons.isEmpty() ? 1 : int(request.buttons.size());
        const int answer = std::uniform_int_distribution<int>(0, choices - 1)(random_);
        shown.push_back(request);
        answers.push_back(answer);
        return answer;
    }

    std::vector<AlertRequest> shown;
    std::vector<int> answers;  // the button chosen for each of shown

private:
    std::mt19937 random_;
};
