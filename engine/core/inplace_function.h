// InplaceFunction: a callable kept inside the object itself, never on the heap. Pools that
// must not allocate once warm (tweens) hold their callbacks in these; a callable that does not
// fit is a compile-time error rather than a hidden allocation.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t CAPACITY = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t CAPACITY>
class InplaceFunction<R(Args...), CAPACITY> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}  // NOLINT: reads as "no callback"
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction> && std::is_invocable_r_v<R, F&, Args...>)
  InplaceFunction(F&& f) {  // NOLINT: converts from any fitting callable, like std::function
    Assign(std::forward<F>(f));
  }
  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  template <class F>
  void Assign(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= CAPACITY, "callable too large for this InplaceFunction: capture less");
    static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned for InplaceFunction");
    static_assert(std::is_nothrow_move_constructible_v<Fn>, "callable must be nothrow-movable");
    Reset();
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
      if (f == nullptr) return;
    }
    ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
    call_ = [](void* s, Args... args) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(args)...); };
    manage_ = [](void* from, void* to) {
      Fn* source = static_cast<Fn*>(from);
      if (to) ::new (to) Fn(std::move(*source));
      source->~Fn();
    };
  }

  void Reset() {
    if (manage_) manage_(storage_, nullptr);
    call_ = nullptr;
    manage_ = nullptr;
  }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... args) { return call_(storage_, std::forward<Args>(args)...); }

 private:
  void MoveFrom(InplaceFunction& other) {
    if (!other.call_) return;
    other.manage_(other.storage_, storage_);
    call_ = other.call_;
    manage_ = other.manage_;
    other.call_ = nullptr;
    other.manage_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[CAPACITY];
  R (*call_)(void*, Args...) = nullptr;
  // Moves the callable to `to` (when given) and destroys the one at `from`.
  void (*manage_)(void* from, void* to) = nullptr;
};

}  // namespace engine
