// Materials as JSON assets, the blinking colour, and per-renderer copies.
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace Tests {
namespace {

using Engine::Color;
using Engine::Material;

class MaterialTest : public EngineTest {};

TEST_F(MaterialTest, LoadsColourFlagsAndFloatsFromItsAsset) {
  auto m = Engine::Resources::Load<Material>("Materials/TestBlink");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Name, "TestBlink");
  // The asset's green is a byte scaled by 255: 0x40 is 64, so about 0.251 is expected.
  EXPECT_NEAR(m->GetColor().g, 0x40 / 255.0f, 1e-6f);
  EXPECT_FALSE(m->Lit);
  EXPECT_FALSE(m->Transparent);
  EXPECT_FLOAT_EQ(m->GetFloat("Glow"), 0.5f);
  // The second argument is what comes back for a property the material does not hold.
  EXPECT_FLOAT_EQ(m->GetFloat("Missing", 7.0f), 7.0f);
  EXPECT_EQ(Engine::Resources::Load<Material>("Materials/TestBlink"), m); // cached by path
  auto glass = Engine::Resources::Load<Material>("Materials/TestGlass");
  ASSERT_TRUE(glass);
  EXPECT_TRUE(glass->Transparent);
  EXPECT_FLOAT_EQ(glass->GetColor().a, 0.5f);
}

TEST_F(MaterialTest, BadFieldsAreReportedAndKeepTheirDefaults) {
  auto m = Engine::Resources::Load<Material>("Materials/TestBroken");
  // A bad field does not fail the load: the material still arrives, with white for the colour it
  // could not read. Only a path that leads to no asset gives null.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetColor(), Color::White());
  EXPECT_TRUE(Log.ContainsPart("Shininess"));
  EXPECT_TRUE(Log.ContainsPart("not a colour"));
  EXPECT_FALSE(Engine::Resources::Load<Material>("Materials/Nowhere"));
}

TEST_F(MaterialTest, BlinkSpeedPulsesTheColourAndZeroStopsIt) {
  auto m = Engine::Resources::Load<Material>("Materials/TestBlink");
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->IsBlinking());
  // Speed 2 rad/s: the pulse starts at the base colour and peaks at t = pi / 2.
  EXPECT_EQ(m->ColorAt(0.0), m->GetColor());
  const Color peak = m->ColorAt(M_PI / 2.0);
  // At the peak the colour is 80% pulse and 20% base. The pulse has red 1 and blue 0, so a base
  // red of 0.5 would reach 0.9 while blue falls to a fifth. Alpha stays out of the mix.
  EXPECT_NEAR(peak.r, 0.8f * 1.0f + 0.2f * m->GetColor().r, 1e-5f);
  EXPECT_NEAR(peak.b, 0.2f * m->GetColor().b, 1e-5f);
  EXPECT_EQ(peak.a, m->GetColor().a);
  // At t = pi the phase is 2 pi, one whole cycle, so the colour is back at its base.
  EXPECT_NEAR(m->ColorAt(M_PI).r, m->GetColor().r, 1e-5f);
  m->SetFloat(Material::BlinkSpeedProperty, 0.0f);
  EXPECT_FALSE(m->IsBlinking());
  EXPECT_EQ(m->ColorAt(M_PI / 2.0), m->GetColor());
  m->SetFloat(Material::BlinkSpeedProperty, 2.0f); // the asset is shared by later tests in this run
}

TEST_F(MaterialTest, RendererMaterialIsAPrivateCopyOfTheSharedOne) {
  auto shared = Engine::Resources::Load<Material>("Materials/TestRed");
  auto* a = Engine::GameObject::Create("A")->AddComponent<Engine::MeshRenderer>();
  auto* b = Engine::GameObject::Create("B")->AddComponent<Engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // Addresses are compared, not values: until GetMaterial is called, the renderer draws the shared
  // object itself.
  EXPECT_EQ(&a->DrawnMaterial(), shared.get());
  // GetMaterial gives this renderer its own copy, so the write must not reach b or the shared
  // asset.
  a->GetMaterial()->SetFloat(Material::BlinkSpeedProperty, 4.0f);
  EXPECT_TRUE(a->DrawnMaterial().IsBlinking());
  EXPECT_FALSE(b->DrawnMaterial().IsBlinking());
  EXPECT_FALSE(shared->IsBlinking());
  EXPECT_EQ(a->DrawnMaterial().GetColor(), shared->GetColor());
  // Without any material the grey default is drawn.
  auto* c = Engine::GameObject::Create("C")->AddComponent<Engine::MeshRenderer>();
  EXPECT_EQ(&c->DrawnMaterial(), Material::Default().get());
}

} // namespace
} // namespace Tests
