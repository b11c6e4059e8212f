/*
 * Gives each object an instance number, counted from 1, and a shared life record that is cleared
 * on destruction.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
uint64_t NextInstanceId() {
  static uint64_t next = 0;
  return ++next;
}
} // namespace

Object::Object() : _life(std::make_shared<ObjectLife>()), _instanceId(NextInstanceId()) {
  _life->Target = this;
}

// A copy gets its own number and life record.
Object::Object(const Object&) : Object() {}

Object::~Object() { _life->Target = nullptr; }

} // namespace Engine
