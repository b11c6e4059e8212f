#pragma once
// Base of everything that lives in a scene (game objects, components). Each object carries a small
// shared life record so that weak handles (`Ref<T>`) read as none once the object is destroyed.
#include <cstdint>
#include <memory>

namespace Engine {

class Object;

// Shared between an object and every handle to it; cleared when the object goes away.
struct ObjectLife {
  Object* Target = nullptr;
};

class Object {
public:
  Object();
  virtual ~Object();
  // A copy is a new object with its own identity.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }

  uint64_t InstanceId() const { return _instanceId; }
  const std::shared_ptr<ObjectLife>& Life() const { return _life; }

private:
  std::shared_ptr<ObjectLife> _life;
  uint64_t _instanceId;
};

// A weak handle to an object or component: reads as none (nullptr, false) once the target is
// destroyed, never as a dangling pointer.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _ptr(target) {
    if (target) _life = static_cast<const Object*>(target)->Life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return (_life && _life->Target) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  // True when the handle once pointed at something that has since been destroyed.
  bool IsDestroyed() const { return _life && !_life->Target; }
  void Reset() { _life.reset(); _ptr = nullptr; }

private:
  std::shared_ptr<ObjectLife> _life;
  T* _ptr = nullptr;
};

} // namespace Engine
