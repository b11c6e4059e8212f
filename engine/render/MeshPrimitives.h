#pragma once
// Builds the built-in shapes behind Mesh::Builtin.
#include <memory>
#include <string_view>

namespace Engine {

class Mesh;

namespace MeshPrimitives {
// None for a name that is not a built-in shape.
std::shared_ptr<Mesh> Create(std::string_view name);
} // namespace MeshPrimitives

} // namespace Engine
