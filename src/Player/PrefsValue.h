// Base of the stored-value wrappers: one store key, a value read from the store once at
// construction and cached, and a SetValue that each concrete wrapper writes through.
// Reads never touch the store, so game logic may read these every frame.
#pragma once

#include "Platform/Core/Log.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

template <class T> class PrefsValue {
public:
    virtual ~PrefsValue() = default;

    // The cached value's ordinary text form.
    [[nodiscard]] virtual std::string ToString() const = 0;
    [[nodiscard]] virtual T GetValue() const { return _value; }
    // Here only the cache changes; every concrete wrapper also writes the store.
    virtual void SetValue(T value) { _value = std::move(value); }

    operator T() const { return GetValue(); }

    [[nodiscard]] const std::string& prefsKey() const { return _prefsKey; }

protected:
    // A wrapper bound to no key, until the owner assigns a real one over it; it never
    // touches the store.
    PrefsValue() = default;
    PrefsValue(std::string_view prefsKey, T value)
        : _prefsKey(prefsKey), _value(std::move(value)), _bound(true) {}
    PrefsValue(const PrefsValue&) = default;
    PrefsValue& operator=(const PrefsValue&) = default;
    PrefsValue(PrefsValue&&) noexcept = default;
    PrefsValue& operator=(PrefsValue&&) noexcept = default;

    // False for a default-made wrapper and for one whose key was refused.
    [[nodiscard]] bool IsBound() const { return _bound; }
    void Unbind() { _bound = false; }

    // The number wrappers refuse an empty key: logged, and the wrapper is left unbound.
    bool KeyAccepted(std::string_view prefsKey) {
        if (!prefsKey.empty()) return true;
        Log::Error("[Player] prefsKey must not be null or empty");
        Unbind();
        return false;
    }
    // `text` when the number format was known; else logged, and the plain text instead.
    std::string FormattedOr(std::optional<std::string> text, std::string_view format) const {
        if (text) return std::move(*text);
        Log::Errorf("[Player] unknown number format \"%.*s\" for \"%s\"", static_cast<int>(format.size()),
                    format.data(), _prefsKey.c_str());
        return ToString();
    }

    std::string _prefsKey;
    T _value{};

private:
    bool _bound = false;
};
