/*
 * Keeps one journal for the whole process, which tests clear themselves, and defines the two hooks
 * that do more than write: Awake may disable its component, and the first Update may run a
 * callback.
 */
#include "Recorder.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Tests::Recorder, "Tests.Recorder") {
  type.Base<Engine::Behaviour>();
  type.Field("Label", &Tests::Recorder::Label);
  type.Field("DisableInAwake", &Tests::Recorder::DisableInAwake);
}

namespace Tests {

std::vector<std::string>& Recorder::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Recorder::Awake() {
  Note("Awake");
  if (DisableInAwake) SetEnabled(false);
}

void Recorder::Update() {
  Note("Update");
  // The flag goes up after the first Update even without a callback, so one assigned later never
  // runs.
  if (!_updated && OnFirstUpdate) OnFirstUpdate(*this);
  _updated = true;
}

} // namespace Tests
