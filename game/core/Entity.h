#pragma once
// The root of every model, and the type in which damage and score events name their owner.
#include <memory>
#include <string>

namespace Models {

class ModelBase;

class Entity : public std::enable_shared_from_this<Entity> {
public:
  // Starts with a fresh random identity.
  Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  std::string ID;

  // The entity as a model (every model is one), without a type lookup: arrows ask it of their
  // shooter at every strike.
  virtual ModelBase* AsModel() { return nullptr; }
  virtual const ModelBase* AsModel() const { return nullptr; }

  // A random version-4 UUID, 36 lowercase characters in 8-4-4-4-12 groups.
  static std::string NewId();
};

} // namespace Models
