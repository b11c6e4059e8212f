// A scene's "render" block: the hemisphere ambient, the sky dome and the shadow reach, with bad
// values logged and left at their defaults.
#include "support/EngineTest.h"

#include "engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

namespace Tests {
namespace {

using Engine::RenderSettings;

class RenderSettingsTest : public EngineTest {};

TEST_F(RenderSettingsTest, OneAmbientColourLightsBothHalvesOfTheHemisphere) {
  // Only "ambient" is given, so its colour must reach both the sky and the ground half. Red is
  // checked on one half and blue on the other.
  const RenderSettings s =
      RenderSettings::FromSceneSettings(nlohmann::json::parse(R"({"render": {"ambient": "#336699"}})"), "t");
  EXPECT_NEAR(s.AmbientSky.r, 0x33 / 255.0f, 1e-6f);
  EXPECT_NEAR(s.AmbientGround.b, 0x99 / 255.0f, 1e-6f);
  // Without a "sky" block the dome stays off.
  EXPECT_FALSE(s.Sky);
}

TEST_F(RenderSettingsTest, SkyAndGroundAmbientAndTheDomeAreRead) {
  // The plain "ambient" is black on purpose: the non-zero values expected below can only come from
  // "ambientSky" and "ambientGround", which win over it.
  const RenderSettings s = RenderSettings::FromSceneSettings(nlohmann::json::parse(R"({"render": {
      "ambient": "#000000", "ambientSky": "#8090A0", "ambientGround": "#402010",
      "sky": {"top": "#0000FF", "horizon": "#FFFFFF", "ground": "#00FF00", "sun": "#FFFF00", "sunSize": 4},
      "shadowDistance": 25}})"),
                                                             "t");
  EXPECT_NEAR(s.AmbientSky.g, 0x90 / 255.0f, 1e-6f);
  EXPECT_NEAR(s.AmbientGround.r, 0x40 / 255.0f, 1e-6f);
  EXPECT_TRUE(s.Sky);
  EXPECT_EQ(s.SkyTop.b, 1.0f);
  EXPECT_EQ(s.SkyGround.g, 1.0f);
  EXPECT_EQ(s.SunColor.b, 0.0f);
  EXPECT_FLOAT_EQ(s.SunSize, 4.0f);
  EXPECT_FLOAT_EQ(s.ShadowDistance, 25.0f);
}

TEST_F(RenderSettingsTest, BadValuesAreLoggedAndKeepTheirDefaults) {
  const RenderSettings defaults;
  // Three kinds of bad value: a string where the sky needs an object, a number where a colour is
  // due, and a negative distance. Each costs one error line, hence the count of 3.
  const RenderSettings s = RenderSettings::FromSceneSettings(
      nlohmann::json::parse(R"({"render": {"sky": "blue", "ambientSky": 7, "shadowDistance": -3}})"),
      "scene X");
  EXPECT_FALSE(s.Sky);
  EXPECT_EQ(s.AmbientSky.r, defaults.AmbientSky.r);
  EXPECT_FLOAT_EQ(s.ShadowDistance, defaults.ShadowDistance);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 3);
  // The second argument of FromSceneSettings names the source in the log lines.
  EXPECT_TRUE(Log.ContainsPart("scene X"));
}

} // namespace
} // namespace Tests
