/*
 * Binds the JSON keys of a material to its setters and fields, loads material files and works out
 * the blink colour for a given time. Loading goes through ReadDataAsset, which fills the object by
 * that binding; the name comes from the file instead.
 */
#include "engine/render/Material.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <filesystem>

QUIVER_TYPE(Engine::Material, "Engine.Material") {
  type.Property<Engine::Color>("Color", [](Engine::Material& m, Engine::Color c) { m.SetColor(c); });
  type.Property<std::shared_ptr<Engine::Texture>>(
      "Texture", [](Engine::Material& m, std::shared_ptr<Engine::Texture> t) {
        // The flag sits on the shared texture itself, so other holders of it see the change.
        if (t) t->Mipmapped = true;
        m.SetTexture(std::move(t));
      });
  type.Field("Lit", &Engine::Material::Lit);
  type.Field("Transparent", &Engine::Material::Transparent);
  type.Field("Additive", &Engine::Material::Additive);
  type.Field("DoubleSided", &Engine::Material::DoubleSided);
  type.Field("CastShadows", &Engine::Material::CastShadows);
  type.Field("BlinkColor", &Engine::Material::BlinkColor);
  type.Field("Floats", &Engine::Material::Floats);
}

namespace Engine {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = Floats.find(name);
  return it == Floats.end() ? fallback : it->second;
}

bool Material::IsBlinking() const { return GetFloat(BlinkSpeedProperty) > 0.0f; }

Engine::Color Material::ColorAt(double seconds) const {
  const float speed = GetFloat(BlinkSpeedProperty);
  // Written as a negation so that NaN also counts as not blinking.
  if (!(speed > 0.0f)) return _color;
  // 0 at the start of a pulse, 1 at its peak; the pulse never fully replaces the colour.
  const float pulse = 0.5f - 0.5f * static_cast<float>(std::cos(seconds * speed));
  // At speed 2, the peak comes after about 1.57 seconds: the cosine is -1, pulse is 1 and the mix
  // is 0.8 BlinkColor.
  Engine::Color c = Engine::Color::LerpUnclamped(_color, BlinkColor, 0.8f * pulse);
  c.a = _color.a;
  return c;
}

// One shared instance: changing it changes every user.
std::shared_ptr<Material> Material::Default() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>();
    m->Name = "Default";
    m->SetColor(Engine::Color(0.8f, 0.8f, 0.8f, 1.0f));
    return m;
  }();
  return material;
}

std::shared_ptr<Material> ResourceLoader<Material>::Load(const std::string& file) {
  auto material = ReadDataAsset<Material>(file);
  if (!material) return nullptr;
  material->Name = std::filesystem::path(file).stem().string();
  return material;
}

} // namespace Engine
