// A host for tests and headless runs: records every call, answers from a table of canned
// results, and lets the test send callbacks back to the game when it chooses.
#pragma once

#include "Platform/Host/HostSdk.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class ScriptedHost : public HostSdk {
public:
    struct CallRecord {
        std::string method;
        std::vector<std::string> args;
    };

    std::string Call(std::string_view method, const std::vector<std::string>& args) override;

    // Answer for a method ("true", a channel name...). Unset methods answer "".
    void SetAnswer(std::string method, std::string answer) {
        _answers[std::move(method)] = std::move(answer);
    }
    // Called on each call of `method` (after recording), e.g. to send a callback later.
    void OnCall(std::string method, std::function<void(const CallRecord&)> handler) {
        _handlers[std::move(method)] = std::move(handler);
    }
    // Delivers a callback to the game: SendMessage(method, text) on the "InlandSdk" object.
    static bool SendCallback(std::string_view method, std::string_view text = {});

    [[nodiscard]] const std::vector<CallRecord>& calls() const { return _calls; }
    [[nodiscard]] int CountCalls(std::string_view method) const;
    void ClearCalls() { _calls.clear(); }
    // Whether calls() keeps every call (the default, for tests); handlers run either way.
    void KeepCalls(bool keep) { _keepCalls = keep; }

private:
    std::vector<CallRecord> _calls;
    bool _keepCalls = true;
    std::map<std::string, std::string, std::less<>> _answers;
    std::map<std::string, std::function<void(const CallRecord&)>, std::less<>> _handlers;
};
