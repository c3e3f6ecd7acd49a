#pragma once
// A move-only callable with its capture stored inline: never allocates. Tween callbacks,
// getters and setters use it so that starting a tween costs no heap traffic.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Sig, size_t Capacity = 48>
class InplaceFunction;

template <class R, class... A, size_t Capacity>
class InplaceFunction<R(A...), Capacity> {
 public:
  static constexpr size_t capacity = Capacity;

  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, A...>>>
  InplaceFunction(F&& f) {
    static_assert(sizeof(D) <= Capacity,
                  "capture too large for InplaceFunction: capture a pointer or a Ref instead of whole objects");
    static_assert(alignof(D) <= alignof(std::max_align_t), "capture over-aligned for InplaceFunction");
    static_assert(std::is_nothrow_move_constructible_v<D>, "InplaceFunction needs a nothrow-movable capture");
    ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
    invoke_ = [](void* p, A... a) -> R { return (*static_cast<D*>(p))(std::forward<A>(a)...); };
    // Trivial captures (pointers, references, numbers) move by copying bytes and need no destructor.
    if constexpr (!(std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>)) {
      manage_ = [](void* dst, void* src) {
        if (dst) ::new (dst) D(std::move(*static_cast<D*>(src)));
        static_cast<D*>(src)->~D();
      };
    }
  }

  InplaceFunction(InplaceFunction&& o) noexcept { take(o); }
  InplaceFunction& operator=(InplaceFunction&& o) noexcept {
    if (this != &o) {
      reset();
      take(o);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }

  R operator()(A... a) { return invoke_(buf_, std::forward<A>(a)...); }

  void reset() {
    if (manage_) manage_(nullptr, buf_);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  void take(InplaceFunction& o) {
    if (!o.invoke_) return;
    if (o.manage_)
      o.manage_(buf_, o.buf_);
    else
      std::memcpy(buf_, o.buf_, Capacity);
    invoke_ = o.invoke_;
    manage_ = o.manage_;
    o.invoke_ = nullptr;
    o.manage_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buf_[Capacity]{};
  R (*invoke_)(void*, A...) = nullptr;
  void (*manage_)(void* dst, void* src) = nullptr;  // move into dst (if any), then destroy src
};

}  // namespace eng
