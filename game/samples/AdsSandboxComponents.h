#pragma once
// The AdsSandbox sample: starts the ads as the boot scene would and shows house ads one after
// another, closing each when it has ended, so that every clip, the image-only ad and the end
// cards can be watched (and the run's summary counts them).
#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

namespace Sandbox {

class AdShowcase : public Engine::Behaviour {
public:
  bool Rewarded = true;
  // Seconds the end card stays before the showcase closes the ad and shows the next.
  float EndCardSeconds = 1.5f;
  int Ads = 3;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void ShowNext();
  int _shown = 0;
  Engine::Disposable _closeTimer;
};

} // namespace Sandbox
