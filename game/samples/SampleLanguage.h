#pragma once
// Sample scenes opened straight from the command line skip the start-up scene, which is what
// applies the stored language. This behaviour does that one part of it when it wakes, so the
// sample's texts are not shown as "LOC"; a language already applied is left alone.
#include "engine/core/Component.h"

namespace Sandbox {

class SampleLanguage : public Engine::Behaviour {
public:
  void Awake() override;
};

} // namespace Sandbox
