#pragma once
// How a surface looks: a colour, an optional picture, lit or unlit, opaque or transparent, and
// named float properties. Materials are JSON assets under assets/Materials/<Name>.json:
//
//   {"Color": "#C8A064", "Texture": "Textures/Wood", "Lit": true, "Transparent": false,
//    "Floats": {"Blink_Speed": 0}}
//
// A "Blink_Speed" above 0 makes the colour pulse towards "BlinkColor" (white unless set) at that
// speed in radians per second; 0 stops it.
#include "engine/assets/Resources.h"
#include "engine/math/Color.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {

class Texture;

class Material {
public:
  static constexpr const char* BlinkSpeedProperty = "Blink_Speed";

  std::string Name;
  bool Lit = true;
  // Drawn after the opaque objects, back to front, blended by alpha (or added when Additive).
  bool Transparent = false;
  bool Additive = false;
  // Both sides drawn (thin sheets, tubes whose winding is not known).
  bool DoubleSided = false;
  // Opaque surfaces darken what lies behind them from the sun; glows and decals opt out.
  bool CastShadows = true;
  Engine::Color BlinkColor = Engine::Color::White();
  std::map<std::string, float> Floats;

  const Engine::Color& GetColor() const { return _color; }
  void SetColor(const Engine::Color& color) { _color = color; }
  const std::shared_ptr<Engine::Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Engine::Texture> texture) { _texture = std::move(texture); }

  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetFloat(const std::string& name, float value) { Floats[name] = value; }
  bool HasFloat(const std::string& name) const { return Floats.count(name) != 0; }

  // The colour to draw with at a moment in seconds (the blink applied).
  Engine::Color ColorAt(double seconds) const;
  bool IsBlinking() const;

  // The grey lit material used for renderers without one.
  static std::shared_ptr<Material> Default();

private:
  Engine::Color _color = Engine::Color::White();
  std::shared_ptr<Engine::Texture> _texture;
};

template <> struct ResourceLoader<Material> {
  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<Material> Load(const std::string& file);
};

} // namespace Engine
