#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the scene after Update.
#include <exception>
#include <utility>

#include "engine/scene/Coroutine.h"

namespace eng {

// What a suspended routine waits for.
struct RoutineWait {
  enum Kind { Frame, Scaled, Realtime } kind = Frame;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    // The scene registers the routine, then runs it at once up to its first wait.
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(co::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool done() const { return !h_ || h_.done(); }
  bool valid() const { return static_cast<bool>(h_); }
  void resume() {
    if (!done()) h_.resume();
  }
  const RoutineWait& wait() const { return h_.promise().wait; }

 private:
  void destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  co::coroutine_handle<promise_type> h_;
};

template <RoutineWait::Kind K>
struct WaitAwaiter {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = RoutineWait{K, seconds};
  }
  void await_resume() const noexcept {}
};

// Game time (scaled).
inline WaitAwaiter<RoutineWait::Scaled> WaitForSeconds(double s) { return {s}; }
inline WaitAwaiter<RoutineWait::Realtime> WaitForSecondsRealtime(double s) { return {s}; }
inline WaitAwaiter<RoutineWait::Frame> NextFrame() { return {0}; }

}  // namespace eng
