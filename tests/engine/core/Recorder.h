#pragma once
// A component that writes every hook it receives to a shared journal, for lifecycle tests.
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Tests {

class Recorder : public Engine::Behaviour {
public:
  static std::vector<std::string>& Journal();

  std::string Label = "r";
  bool DisableInAwake = false;
  std::function<void(Recorder&)> OnFirstUpdate;

  void Awake() override;
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override;
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

private:
  void Note(const char* hook) { Journal().push_back(Label + ":" + hook); }
  bool _updated = false;
};

} // namespace Tests
