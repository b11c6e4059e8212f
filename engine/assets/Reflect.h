/*
 * Fills the type registry that data reading and component copying rely on. QUIVER_TYPE calls
 * Reflect, which adds the entry and, for components, its factory and copier; the body after the
 * macro then adds fields through a TypeBuilder on the same entry. Fields are stored as functions
 * that cast an untyped instance back to T and pass the member to JsonRead or a setter. All this
 * happens during static initialisation.
 */
#pragma once
// Registers a type under its qualified dotted name with its designer fields and factories:
//
//   QUIVER_TYPE(Game::Door, "Game.Door") {
//     type.Base<Engine::Behaviour>();
//     type.Field("OpenAngle", &Game::Door::OpenAngle);
//   }
//
// Component types get a factory and a copier automatically; other kinds name the base they are
// created as with `type.Creates<Base>()`.
#include "engine/assets/JsonRead.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <string>
#include <type_traits>

namespace Engine {

// Holds only a reference to the registry's entry, so each call changes that entry at once and
// returns the builder for chaining.
template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    _info.Base = typeid(B);
    return *this;
  }

  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    // C may be a base of T, since a pointer to an inherited member has the base as its class.
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo field;
    field.Name = name;
    field.Read = [member](void* instance, const nlohmann::json& value, ReadContext& ctx) {
      JsonRead(static_cast<T*>(instance)->*member, value, ctx);
    };
    // Remap stays empty for members that cannot hold a reference.
    if constexpr (HoldsReferences<M>()) {
      field.Remap = [member](void* instance, const RefRemap& remap) {
        RemapValue(static_cast<T*>(instance)->*member, remap);
      };
    }
    _info.Fields.push_back(std::move(field));
    return *this;
  }

  // A field set through a function, for values whose change has effects.
  template <class V, class Setter>
  TypeBuilder& Property(const std::string& name, Setter setter) {
    FieldInfo field;
    field.Name = name;
    field.Read = [setter](void* instance, const nlohmann::json& value, ReadContext& ctx) {
      V v{};
      // A failed read leaves `v` at its default, so the setter runs only if no error was added.
      // Otherwise a bad value would set the default and trigger its effects.
      const int errors = ctx.Errors;
      JsonRead(v, value, ctx);
      if (ctx.Errors == errors) setter(*static_cast<T*>(instance), v);
    };
    _info.Fields.push_back(std::move(field));
    return *this;
  }

  template <class B>
  TypeBuilder& Creates() {
    static_assert(std::is_base_of_v<B, T>);
    // Converted to B* before it becomes void*, because with several bases B may lie at another
    // address than T; the pointer must be cast back to B*. The caller owns the new object.
    _info.Factories[typeid(B)] = []() -> void* { return static_cast<B*>(new T()); };
    return *this;
  }

  TypeInfo& Info() { return _info; }

private:
  TypeInfo& _info;
};

template <class T>
TypeBuilder<T> Reflect(const std::string& name) {
  TypeInfo& info = TypeRegistry::Add(name, typeid(T));
  // Abstract components and those without a default constructor are still registered, but get
  // neither factory nor copier.
  if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                !std::is_abstract_v<T>) {
    info.Factories[typeid(Component)] = []() -> void* { return static_cast<Component*>(new T()); };
    if constexpr (std::is_copy_constructible_v<T>) {
      info.CloneComponent = [](const Component& original) -> std::unique_ptr<Component> {
        // The cast assumes that the original is exactly a T; an object of a derived class would
        // lose its own part in the copy.
        return std::make_unique<T>(static_cast<const T&>(original));
      };
    }
  }
  return TypeBuilder<T>(info);
}

} // namespace Engine

// Two steps are needed so that __LINE__ becomes its number before ## joins it; pasting directly
// would join the word itself.
#define QUIVER_CAT_INNER(a, b) a##b
#define QUIVER_CAT(a, b) QUIVER_CAT_INNER(a, b)
// Declares a function, runs it from the initialiser of a static bool, and ends with the function's
// header so that the braces after the macro become its body. The line number keeps names distinct,
// so two uses cannot share a line.
#define QUIVER_TYPE(T, NAME)                                                                       \
  static void QUIVER_CAT(QuiverReflect_, __LINE__)(::Engine::TypeBuilder<T> & type);               \
  [[maybe_unused]] static const bool QUIVER_CAT(s_quiverRegistered_, __LINE__) = [] {              \
    auto builder = ::Engine::Reflect<T>(NAME);                                                     \
    QUIVER_CAT(QuiverReflect_, __LINE__)(builder);                                                 \
    return true;                                                                                   \
  }();                                                                                             \
  static void QUIVER_CAT(QuiverReflect_, __LINE__)([[maybe_unused]] ::Engine::TypeBuilder<T> & type)

// The pairs arrive through __VA_ARGS__ because the commas inside their braces would otherwise
// split them into separate macro arguments.
#define QUIVER_ENUM(E, NAME, ...)                                                                  \
  [[maybe_unused]] static const bool QUIVER_CAT(s_quiverEnum_, __LINE__) = [] {                    \
    ::Engine::RegisterEnum<E>(NAME, {__VA_ARGS__});                                                \
    return true;                                                                                   \
  }()
