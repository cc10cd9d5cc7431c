// Listener callbacks for the message center and the scheduler: a target pointer bound to a
// member function (or a free function), compared by (target, method) so a panel can build a
// fresh callback to remove the one it registered. Copying one is copying a few words.
#pragma once

#include "Platform/Core/Object.h"

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Extend::Event {

template <class... Args> class Callback;

namespace Detail {

// Pulls "X" out of the compiler's "[with auto M = X; ...]" / "[M = X]" text.
constexpr std::string_view TemplateArgument(std::string_view pretty, std::string_view key) {
    const size_t at = pretty.find(key, pretty.find('['));
    if (at == std::string_view::npos) return pretty;
    std::string_view rest = pretty.substr(at + key.size());
    size_t end = rest.find(';');
    if (end == std::string_view::npos) end = rest.rfind(']');
    rest = rest.substr(0, end);
    if (!rest.empty() && rest.front() == '&') rest.remove_prefix(1);
    return rest;
}

template <auto M> constexpr std::string_view MethodNameOf() {
    return TemplateArgument(__PRETTY_FUNCTION__, "M = ");
}
template <class T> constexpr std::string_view TypeNameOf() {
    return TemplateArgument(__PRETTY_FUNCTION__, "T = ");
}

// What a bound method is, for equality and for error text. One per method; its address is
// the method's identity (writable, so the linker never folds two of them together).
struct MethodInfo {
    std::string_view name;       // "GameUI::OnUpdateCoin"
    std::string_view targetType; // "GameUI", empty for free functions
};
template <auto M, class C> inline MethodInfo methodInfo{MethodNameOf<M>(), TypeNameOf<C>()};
template <auto F> inline MethodInfo functionInfo{MethodNameOf<F>(), {}};

// One per argument list: lets a type-erased listener be matched exactly against a send.
template <class... Args> inline char signatureTag = 0;

template <class M> struct MethodTraits { static constexpr bool valid = false; };
template <class C, class R, class... P> struct MethodTraits<R (C::*)(P...)> {
    static constexpr bool valid = true, isMember = true;
    using Class = C;
    using Result = R;
    using Bound = Callback<std::remove_cvref_t<P>...>;
};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) noexcept> : MethodTraits<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) const> : MethodTraits<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) const noexcept> : MethodTraits<R (C::*)(P...)> {};
template <class R, class... P> struct MethodTraits<R (*)(P...)> {
    static constexpr bool valid = true, isMember = false;
    using Result = R;
    using Bound = Callback<std::remove_cvref_t<P>...>;
};
template <class R, class... P> struct MethodTraits<R (*)(P...) noexcept> : MethodTraits<R (*)(P...)> {};

} // namespace Detail

// The part of a callback that does not depend on its argument types: storage, identity and
// the exact signature, so lists can hold callbacks of every arity side by side.
class CallbackBase {
public:
    CallbackBase() = default;

    [[nodiscard]] bool IsEmpty() const { return _invoke == nullptr; }
    explicit operator bool() const { return _invoke != nullptr; }

    // Same target and same method; how the callback object was built does not matter. The
    // handle takes part so a new object at a destroyed one's address is a different target.
    [[nodiscard]] bool operator==(const CallbackBase& other) const {
        return _target == other._target && _method == other._method && _handleIndex == other._handleIndex &&
               _handleGeneration == other._handleGeneration;
    }

    // True when the argument types are exactly Args (no conversions: int is not unsigned).
    template <class... Args> [[nodiscard]] bool HasSignature() const {
        return _signature == SignatureOf<Args...>();
    }
    [[nodiscard]] const void* signature() const { return _signature; }
    // Identity of an argument list, shared by every callback of exactly those types.
    template <class... Args> [[nodiscard]] static const void* SignatureOf() {
        return &Detail::signatureTag<Args...>;
    }
    [[nodiscard]] std::string_view MethodName() const { return _method ? _method->name : std::string_view{}; }
    // Text for logs: the bound class, or "static" for a free function.
    [[nodiscard]] std::string TargetName() const;
    // False once a scene object it is bound to has been destroyed; plain targets always live.
    [[nodiscard]] bool IsTargetAlive() const {
        return _handleGeneration == 0 || Object::Resolve(_handleIndex, _handleGeneration) != nullptr;
    }

    // Runs the callback, which must have exactly these argument types. Returns false, and
    // runs nothing, when its scene object is gone.
    template <class... Args> bool InvokeAs(const Args&... args) const {
        assert(HasSignature<Args...>() &&
               "callback invoked with other argument types than it was bound with");
        if (_invoke == nullptr || !IsTargetAlive()) return false;
        reinterpret_cast<void (*)(void*, const Args&...)>(_invoke)(_target, args...);
        return true;
    }

protected:
    void* _target = nullptr;                     // the method's own class pointer, or null
    const Detail::MethodInfo* _method = nullptr; // identity and name of the method
    void (*_invoke)() = nullptr;                 // typed thunk, stored erased
    const void* _signature = nullptr;            // SignatureOf<Args...>()
    // Handle of a scene-object target; generation 0 means a plain target (live generations start at 1).
    uint32_t _handleIndex = 0, _handleGeneration = 0;
};

// A callback taking Args. Build one with MakeCallback<&Class::Method>(object), or with
// Callback<Args...>::Bind<&Class::Method>(object) to spell the argument types out.
template <class... Args> class Callback : public CallbackBase {
public:
    Callback() { _signature = SignatureOf<Args...>(); }

    template <auto Method, class T> [[nodiscard]] static Callback Bind(T* target) {
        using Traits = Detail::MethodTraits<decltype(Method)>;
        static_assert(Traits::valid && Traits::isMember,
                      "Bind<&Class::Method>(object) takes a member function");
        static_assert(std::is_same_v<typename Traits::Bound, Callback>,
                      "the method's parameters differ from Args");
        static_assert(std::is_void_v<typename Traits::Result>, "listeners return nothing");
        using C = typename Traits::Class;
        static_assert(std::is_base_of_v<C, T>, "the target does not have this method");
        assert(target != nullptr && "callback bound to a null object");

        Callback cb;
        C* self = target; // identity is the method's own class pointer, whatever T was given
        cb._target = const_cast<void*>(static_cast<const void*>(self));
        cb._method = &Detail::methodInfo<Method, C>;
        cb._invoke = reinterpret_cast<void (*)()>(&MemberThunk<Method, C>);
        if constexpr (std::is_base_of_v<Object, T>) {
            // A destroyed object reads as dead through its handle, never through freed memory.
            cb._handleIndex = target->handleIndex();
            cb._handleGeneration = target->handleGeneration();
            if (cb._handleIndex == 0) cb._handleGeneration = UINT32_MAX; // already destroyed: never resolves
        }
        return cb;
    }

    template <auto Function> [[nodiscard]] static Callback Bind() {
        using Traits = Detail::MethodTraits<decltype(Function)>;
        static_assert(Traits::valid && !Traits::isMember,
                      "Bind<&Function>() takes a free or static function");
        static_assert(std::is_same_v<typename Traits::Bound, Callback>,
                      "the function's parameters differ from Args");
        static_assert(std::is_void_v<typename Traits::Result>, "listeners return nothing");
        Callback cb;
        cb._method = &Detail::functionInfo<Function>;
        cb._invoke = reinterpret_cast<void (*)()>(&FunctionThunk<Function>);
        return cb;
    }

    // Runs it; false (nothing ran) when it is empty or its scene object is gone.
    bool Invoke(const Args&... args) const { return InvokeAs<Args...>(args...); }

private:
    template <auto Method, class C> static void MemberThunk(void* target, const Args&... args) {
        (static_cast<C*>(target)->*Method)(args...);
    }
    template <auto Function> static void FunctionThunk(void*, const Args&... args) { Function(args...); }
};

// A member callback whose argument types come from the method: MakeCallback<&GameUI::OnCoin>(this).
template <auto Method, class T> [[nodiscard]] auto MakeCallback(T* target) {
    using Traits = Detail::MethodTraits<decltype(Method)>;
    static_assert(Traits::valid && Traits::isMember,
                  "MakeCallback<&Class::Method>(object) takes a member function");
    return Traits::Bound::template Bind<Method>(target);
}

// A free or static function callback: MakeCallback<&OnTick>().
template <auto Function> [[nodiscard]] auto MakeCallback() {
    using Traits = Detail::MethodTraits<decltype(Function)>;
    static_assert(Traits::valid && !Traits::isMember,
                  "MakeCallback<&Function>() takes a free or static function");
    return Traits::Bound::template Bind<Function>();
}

inline std::string CallbackBase::TargetName() const {
    if (_method == nullptr) return "null";
    if (_method->targetType.empty()) return "static";
    return std::string(_method->targetType);
}

} // namespace Extend::Event
