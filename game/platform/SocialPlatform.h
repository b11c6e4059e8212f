#pragma once
// The social platform's start-up calls: initialise with a completion callback, then report that
// the app was activated. On the desktop there is no such service; this stand-in completes at once
// and logs what it was asked, so that start-up keeps its order.
#include <functional>

namespace Services::Social {

class SocialPlatform {
public:
  static void Init(std::function<void()> onInitialised);
  static bool IsInitialised();
  static void ActivateApp();
  static int Activations();
};

} // namespace Services::Social
