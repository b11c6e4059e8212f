#pragma once
// The house ads as the designer lists them in the data asset "Ads/AdsInfo": per ad a clip (or
// none for an image-only ad), how long an image-only ad runs, and the close button's corner and
// label colour; for all ads the English and Turkish end-card pictures.
#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
class VideoClip;
} // namespace Engine

namespace Services::Ads {

struct AdsInfo {
  enum class ButtonPosition { TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3 };

  std::shared_ptr<Engine::VideoClip> Clip;
  // End card; replaced at load by the picture of the player's language.
  std::shared_ptr<Engine::Sprite> Image;
  float FallbackImageDuration = 5.0f;
  Engine::Color Color = Engine::Color::White();
  ButtonPosition Position = ButtonPosition::TopRight;
};

struct AdsInfoObject {
  std::shared_ptr<Engine::Sprite> EnglishImage;
  std::shared_ptr<Engine::Sprite> TurkishImage;
  std::vector<AdsInfo> AdsInfos;
};

} // namespace Services::Ads
