#pragma once
// A model of the art kit as the generator builds it: a tree of named parts, each with a local pose
// and at most one mesh in one material, written out as glTF 2.0.
#include "tools/artgen/Shapes.h"

#include <map>
#include <string>
#include <vector>

namespace ArtGen {

// A flat colour (as it looks on screen, "#RRGGBB"), optionally glowing or with a picture.
struct Paint {
  Paint(std::string hex = "#CCCCCC", bool glow = false, std::string picture = {})
      : Hex(std::move(hex)), Glow(glow), Picture(std::move(picture)) {}
  std::string Hex;
  bool Glow;
  // Asset path of a picture under Art/Textures ("Art/Textures/Wood"), empty for none.
  std::string Picture;
};

struct Node {
  std::string Name;
  glm::vec3 Position{0.0f};
  glm::vec3 Euler{0.0f};
  glm::vec3 Scale{1.0f};
  MeshData Mesh;
  std::string Material;
  std::vector<Node> Children;

  Node& Add(Node child) {
    Children.push_back(std::move(child));
    return Children.back();
  }
  // A part with a mesh at a pose.
  static Node Part(std::string name, glm::vec3 position, MeshData mesh, std::string material,
                   glm::vec3 euler = glm::vec3(0.0f)) {
    Node n;
    n.Name = std::move(name);
    n.Position = position;
    n.Euler = euler;
    n.Mesh = std::move(mesh);
    n.Material = std::move(material);
    return n;
  }
  static Node Pivot(std::string name, glm::vec3 position = glm::vec3(0.0f),
                    glm::vec3 euler = glm::vec3(0.0f)) {
    return Part(std::move(name), position, {}, {}, euler);
  }
};

struct ArtModel {
  // Asset path without extension: "Art/Characters/Swordsman_Blue".
  std::string Path;
  Node Root;
  std::map<std::string, Paint> Materials;
};

// Writes <outRoot>/<Path>.gltf and its .bin; false with a message on standard error.
bool WriteGltf(const ArtModel& model, const std::string& outRoot);

} // namespace ArtGen
