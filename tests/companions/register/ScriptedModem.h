#pragma once
// A modem-registration service for tests: it records every call in order, answers Poll from a
// script, and runs a test's hook inside Transmit, where the status timer and the Cancel button
// of a real send would run.

#include "platform/ModemRegistration.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedModem final : public platform::ModemRegistration {
public:
    struct Answer {
        int32_t code;
        std::string status;
    };

    void Configure(const std::string &iniPath, const std::string &dataFolder,
                   const std::string &workFolder) override {
        calls.push_back("225:" + iniPath + "|" + dataFolder + "|" + workFolder);
    }
    void Open(const std::string &iniPath, const std::string &appTitle,
              const std::string &versionText) override {
        calls.push_back("100:" + iniPath + "|" + appTitle + "|" + versionText);
    }
    void SetCountry(const std::string &country) override { calls.push_back("189:" + country); }
    void Transmit() override {
        calls.push_back("209");
        transmitting = true;
        if (whileTransmitting) {
            whileTransmitting();
        }
        transmitting = false;
        calls.push_back("209 ended");
    }
    // The script's answers in turn; the last one repeats. After Stop, `afterStop` is answered.
    void Poll(int32_t &resultCode, std::string &statusText) override {
        calls.push_back("227");
        Answer answer = stopped           ? afterStop
                        : answers.empty() ? Answer{kResultNoModem, ""}
                                          : answers[std::min(polls, answers.size() - 1)];
        ++polls;
        resultCode = answer.code;
        statusText = answer.status;
    }
    void Stop() override {
        calls.push_back(transmitting ? "210 inside 209" : "210");
        stopped = true;
    }

    std::vector<std::string> calls;
    std::vector<Answer> answers;
    Answer afterStop{kResultCancelled, "Cancelled"};
    std::function<void()> whileTransmitting;
    bool transmitting = false;
    bool stopped = false;
    size_t polls = 0;
};

} // namespace testsupport
