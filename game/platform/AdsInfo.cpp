#include "game/platform/AdsInfo.h"

#include "engine/ui/Sprite.h"
#include "engine/video/VideoClip.h"

#include "engine/assets/Reflect.h"

using ButtonPosition = Services::Ads::AdsInfo::ButtonPosition;
QUIVER_ENUM(ButtonPosition, "Services.Ads.AdsInfo.ButtonPosition", {"TopRight", ButtonPosition::TopRight},
            {"TopLeft", ButtonPosition::TopLeft}, {"BottomRight", ButtonPosition::BottomRight},
            {"BottomLeft", ButtonPosition::BottomLeft});

QUIVER_TYPE(Services::Ads::AdsInfo, "Services.Ads.AdsInfo") {
  // Read through a setter so that a clip that cannot be read costs one error line (from the clip
  // loader) and leaves the ad image-only.
  type.Property<std::string>("Clip", [](Services::Ads::AdsInfo& info, const std::string& path) {
    info.Clip = path.empty() ? nullptr : Engine::Resources::Load<Engine::VideoClip>(path);
  });
  type.Field("Image", &Services::Ads::AdsInfo::Image);
  type.Field("FallbackImageDuration", &Services::Ads::AdsInfo::FallbackImageDuration);
  type.Field("Color", &Services::Ads::AdsInfo::Color);
  type.Field("Position", &Services::Ads::AdsInfo::Position);
}

QUIVER_TYPE(Services::Ads::AdsInfoObject, "Services.Ads.AdsInfoObject") {
  type.Field("EnglishImage", &Services::Ads::AdsInfoObject::EnglishImage);
  type.Field("TurkishImage", &Services::Ads::AdsInfoObject::TurkishImage);
  type.Field("AdsInfos", &Services::Ads::AdsInfoObject::AdsInfos);
}
