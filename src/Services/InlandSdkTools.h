// The game's side of the host SDK: calls the host by method name and receives its answers
// as messages on the "InlandSdk" object. Lives under "Main" (or survives loads on its own).
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

class InlandSdkTools : public Component {
public:
    InlandSdkTools() { SkipFrameCallbacks(); }

    // The bridge object, created on first use.
    static InlandSdkTools* instance();

    void Initialize();
    // Hands the exit to the host, which closes the app.
    void ExitSDK();

    // Sends a call to the host and returns its answer text.
    std::string CallHost(std::string_view method, const std::vector<std::string>& args = {});
    bool CallHostBool(std::string_view method, const std::vector<std::string>& args = {});

    bool OnMessage(std::string_view method, std::string_view text) override;

private:
    static inline Ref<InlandSdkTools> s_instance;
};
