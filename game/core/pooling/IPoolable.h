#pragma once
// What the pool needs of an instance: whether it is handed out, and the hand-out, take-back and
// reset operations.
namespace Game::Pooling {

class IPoolable {
public:
  virtual ~IPoolable() = default;
  virtual bool IsInUse() const = 0;
  virtual void SetIsInUse(bool inUse) = 0;
  virtual void Allocate() = 0;
  virtual void Release() = 0;
  virtual void Reset() = 0;
};

} // namespace Game::Pooling
