// The coroutine names the engine's routines use. The browser build's standard library only
// has the pre-standard <experimental/coroutine>; this maps it into std so routines read the
// same everywhere. Desktop builds get <coroutine> itself.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
