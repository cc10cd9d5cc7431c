// The host SDK as the game sees it: calls by method name with text arguments, answers as
// text, and callbacks that arrive later as messages on the "InlandSdk" scene object.
// Backends: the desktop host (windowed game), the scripted host (tests, bots), Android later.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class HostSdk {
public:
    virtual ~HostSdk() = default;

    // Calls `method` with `args`; returns the host's answer ("" when the method returns nothing,
    // "true"/"false" for yes/no answers).
    virtual std::string Call(std::string_view method, const std::vector<std::string>& args) = 0;

    // The host in use; a scripted host when none was installed.
    [[nodiscard]] static HostSdk& Current();
    // Installs a host; returns the previous one (nullptr restores the default scripted host).
    static std::unique_ptr<HostSdk> Install(std::unique_ptr<HostSdk> host);
};
