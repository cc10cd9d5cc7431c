// The game's process-wide publish/subscribe bus: listeners of 0-5 typed arguments registered
// under a message name, called at once by SendMessage, the most recently registered first.
// A listener only receives sends whose argument types match its own exactly.
#pragma once

#include "Shell/Callback.h"

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

class MessageCenter {
public:
    MessageCenter() = delete; // a static facility

    // Registers the callback under the name; a callback equal to one already there is ignored.
    template <class... Args>
    static void AddListener(std::string_view msgName, const Extend::Event::Callback<Args...>& _callback) {
        static_assert(sizeof...(Args) <= 5, "messages carry at most five arguments");
        AddErased(msgName, _callback);
    }

    // Removes the first registered callback equal to this one (same target and method).
    template <class... Args>
    static void RemoveListener(std::string_view msgName, const Extend::Event::Callback<Args...>& _callback) {
        RemoveErased(msgName, _callback);
    }

    // Calls every listener of the name now. The argument types select the listener type:
    // SendMessage(name, 5) reaches Callback<int> listeners only. String literals travel as
    // std::string.
    template <class... A> static void SendMessage(std::string_view msgName, const A&... args) {
        static_assert(sizeof...(A) <= 5, "messages carry at most five arguments");
        Send<SendType<A>...>(msgName, args...);
    }

    // Drops every listener of every name.
    static void Clear();

private:
    template <class A>
    using SendType = std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> ||
                                            std::is_same_v<std::decay_t<A>, char*>,
                                        std::string, std::decay_t<A>>;

    using Invoker = bool (*)(const Extend::Event::CallbackBase& callback, const void* args);

    template <class... Args> static void Send(std::string_view msgName, const Args&... args) {
        const std::tuple<const Args&...> packed(args...);
        Invoker invoke = [](const Extend::Event::CallbackBase& callback, const void* p) {
            return std::apply([&](const Args&... a) { return callback.InvokeAs<Args...>(a...); },
                              *static_cast<const std::tuple<const Args&...>*>(p));
        };
        Dispatch(msgName, Extend::Event::CallbackBase::SignatureOf<Args...>(), invoke, &packed);
    }

    static void AddErased(std::string_view msgName, const Extend::Event::CallbackBase& callback);
    static void RemoveErased(std::string_view msgName, const Extend::Event::CallbackBase& callback);
    // Walks the name's listeners from the last registered down, calling those whose
    // signature is the send's and reporting the others.
    static void Dispatch(std::string_view msgName, const void* signature, Invoker invoke, const void* args);
    static void Error(std::string_view msgName, const Extend::Event::CallbackBase& callBack);
};
