#pragma once
// Shows a model asset on its object: when it wakes, it builds the model's parts as child objects
// (named like the file's nodes, so animator clips can move them), or a magenta placeholder box
// when the model cannot be loaded. A copy of a built instance keeps the copied parts. With Part
// set it builds one node of the model only.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Engine {

class ModelInstance : public Component {
public:
  ModelInstance() = default;
  ModelInstance(const ModelInstance& other);

  // Asset path without extension ("Art/Characters/Swordsman_Blue").
  std::string Model;
  // When set, only this node of the model is built, on this object (its meshes here, its children
  // below): templates split a model into objects that views can point at ("Intact", "Hinge").
  std::string Part;
  // Names (or paths) of parts built switched off, such as the pieces of a breakable thing.
  std::vector<std::string> Hidden;

  // Builds the parts now (Awake does it otherwise); false when the placeholder stands in.
  bool Build();
  bool IsBuilt() const { return _built; }
  bool ShowsPlaceholder() const { return _placeholder; }

  void Awake() override;
  void Start() override;

private:
  bool _built = false;
  bool _placeholder = false;
};

} // namespace Engine
