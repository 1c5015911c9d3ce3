#pragma once

#include "desktop/Alerts.h"

#include <vector>

// Answers alerts with a scripted button and remembers what was asked.
class FakeAlerts final : public Platform::AlertPresenter {
public:
    int answer = Platform::kFirstButton;
    std::vector<Platform::AlertRequest> shown;

    int run(const Platform::AlertRequest& alert) override
    {
        shown.push_back(alert);
        return answer;
    }
};
