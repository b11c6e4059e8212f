#pragma once
// A callable holder like std::function, but move-only and with room inside for the callable: a
// lambda that captures up to `Capacity` bytes (a few handles or pointers) is stored in place, so
// making, moving and dropping one allocates nothing. Larger callables (and those whose move may
// throw) go to the heap as std::function's would. Timers, frame callbacks and disposal actions are
// made and dropped during play; this keeps them off the heap.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 64> class InlineFunction;

namespace Detail {
template <class T> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};
} // namespace Detail

template <class R, class... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity> {
public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& f) {
    using Stored = std::decay_t<F>;
    // An empty std::function or a null function pointer makes an empty holder, as with
    // std::function itself.
    if constexpr (Detail::IsStdFunction<Stored>::value || std::is_pointer_v<Stored> ||
                  std::is_member_pointer_v<Stored>) {
      if (!f) return;
    }
    if constexpr (FitsInline<Stored>) {
      ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(f));
      _ops = &InlineOps<Stored>::Table;
    } else {
      ::new (static_cast<void*>(_storage)) Stored*(new Stored(std::forward<F>(f)));
      _ops = &HeapOps<Stored>::Table;
    }
  }
  InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return _ops != nullptr; }
  // Like std::function, the callable is called as a non-const object (a mutable lambda may keep
  // state between calls). Calling an empty holder throws std::bad_function_call.
  R operator()(Args... args) const {
    if (!_ops) throw std::bad_function_call();
    return _ops->Invoke(_storage, std::forward<Args>(args)...);
  }
  // Whether a callable of this type is kept in place (no allocation).
  template <class F> static constexpr bool StoresInline() { return FitsInline<std::decay_t<F>>; }

private:
  struct Ops {
    R (*Invoke)(void* storage, Args&&... args);
    void (*Move)(void* from, void* to) noexcept; // constructs at `to`, leaves `from` destroyed
    void (*Destroy)(void* storage) noexcept;
  };
  template <class F>
  static constexpr bool
      FitsInline = sizeof(F) <= Capacity &&
                   alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

  template <class F> struct InlineOps {
    static R Invoke(void* storage, Args&&... args) {
      return std::invoke(*static_cast<F*>(storage), std::forward<Args>(args)...);
    }
    static void Move(void* from, void* to) noexcept {
      F* source = static_cast<F*>(from);
      ::new (to) F(std::move(*source));
      source->~F();
    }
    static void Destroy(void* storage) noexcept { static_cast<F*>(storage)->~F(); }
    static constexpr Ops Table{&Invoke, &Move, &Destroy};
  };
  template <class F> struct HeapOps {
    static F*& Held(void* storage) { return *static_cast<F**>(storage); }
    static R Invoke(void* storage, Args&&... args) {
      return std::invoke(*Held(storage), std::forward<Args>(args)...);
    }
    static void Move(void* from, void* to) noexcept { ::new (to) F*(Held(from)); }
    static void Destroy(void* storage) noexcept { delete Held(storage); }
    static constexpr Ops Table{&Invoke, &Move, &Destroy};
  };

  void TakeFrom(InlineFunction& other) noexcept {
    if (!other._ops) return;
    other._ops->Move(other._storage, _storage);
    _ops = other._ops;
    other._ops = nullptr;
  }
  void Reset() noexcept {
    // Cleared before the callable goes, so that its destructor sees this holder empty.
    if (const Ops* ops = std::exchange(_ops, nullptr)) ops->Destroy(_storage);
  }

  alignas(std::max_align_t) mutable unsigned char _storage[Capacity];
  const Ops* _ops = nullptr;
};

// What timers, frame callbacks and disposal actions run.
using InlineAction = InlineFunction<void()>;

} // namespace Engine
