#include "engine/render/ModelInstance.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Model.h"

#include <set>

QUIVER_TYPE(Engine::ModelInstance, "Engine.ModelInstance") {
  type.Base<Engine::Component>();
  type.Field("Model", &Engine::ModelInstance::Model);
  type.Field("Part", &Engine::ModelInstance::Part);
  type.Field("Hidden", &Engine::ModelInstance::Hidden);
}

namespace Engine {

namespace {
// Paths that failed once: later instances show the placeholder without another error line.
std::set<std::string>& Failed() {
  static std::set<std::string> failed;
  return failed;
}

const bool s_reset = [] {
  Application::RegisterResetHook([] { Failed().clear(); });
  return true;
}();
} // namespace

ModelInstance::ModelInstance(const ModelInstance& other)
    : Component(other), Model(other.Model), Part(other.Part), Hidden(other.Hidden), _built(other._built),
      _placeholder(other._placeholder) {}

// A model named in data builds on waking; one added in code may get its name after that, so an
// instance still without a name waits for Start (and shows the stand-in only if none came).
void ModelInstance::Awake() {
  if (!Model.empty()) Build();
}

void ModelInstance::Start() { Build(); }

bool ModelInstance::Build() {
  if (_built) return !_placeholder;
  GameObject* go = GetGameObject();
  if (!go) return false;
  _built = true;
  std::shared_ptr<Engine::Model> model;
  if (Model.empty())
    Log::Error("Model on \"{}\" names no model asset", go->Name);
  else if (!Failed().count(Model))
    model = Resources::Load<Engine::Model>(Model);
  if (!model) {
    Failed().insert(Model);
    Engine::Model::BuildPlaceholder(*go);
    _placeholder = true;
    return false;
  }
  if (Part.empty()) {
    model->Build(*go);
  } else if (model->BuildPart(*go, Part) < 0) {
    Log::Error("Model \"{}\" on \"{}\" has no part \"{}\"", Model, go->Name, Part);
    Engine::Model::BuildPlaceholder(*go);
    _placeholder = true;
    return false;
  }
  for (const std::string& path : Hidden) {
    if (Transform* part = go->GetTransform()->Find(path))
      part->GetGameObject()->SetActive(false);
    else
      Log::Warning("Model \"{}\" on \"{}\" has no part \"{}\" to hide", Model, go->Name, path);
  }
  return true;
}

} // namespace Engine
