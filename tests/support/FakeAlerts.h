#pragma once

#include "desktop/Alerts.h"

#include <vector>

// Answers alerts with a scripted button and remembers what was asked.
class FakeAlerts final : public Platform::AlertPresenter {
public:
    int answer = Platform::kFirstButton;
    std::vector<Platform::AlertSpec> shown;

    int run(const Platform::AlertSpec& spec) override
    {
        shown.push_back(spec);
        return answer;
    }
};
