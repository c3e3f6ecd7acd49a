#pragma once
// The one place that names the coroutine header: libc++ 13 (web build) still ships it as experimental.
#if __has_include(<coroutine>) && !defined(DOCKHOP_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
