// The list of enabled renderers the drawing walks: in the order they were enabled, without the
// ones switched off or destroyed, however their switching on and off is interleaved.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/render/MeshRenderer.h"

#include <random>
#include <vector>

namespace Tests {
namespace {

class RendererListTest : public EngineTest {};

TEST_F(RendererListTest, KeepsTheEnabledInTheirOrderOfEnabling) {
  std::vector<Engine::MeshRenderer*> renderers;
  for (int i = 0; i < 30; ++i)
    renderers.push_back(Engine::GameObject::Create("R")->AddComponent<Engine::MeshRenderer>());
  std::vector<Engine::MeshRenderer*> expected = renderers;
  std::mt19937 random(26);
  std::uniform_int_distribution<int> pick(0, 29);
  for (int step = 0; step < 400; ++step) {
    Engine::MeshRenderer* r = renderers[static_cast<size_t>(pick(random))];
    const bool on = !r->Enabled();
    if (step % 3 == 0) {
      r->GetGameObject()->SetActive(!r->GetGameObject()->ActiveSelf());
    } else {
      r->SetEnabled(on);
    }
    std::erase(expected, r);
    if (r->IsActiveAndEnabled()) expected.push_back(r);
    // Read now and then only, so that several holes build up between reads.
    if (step % 7 == 0) {
      ASSERT_EQ(Engine::MeshRenderer::All(), expected) << "after step " << step;
    }
  }
  Engine::DestroyImmediate(expected.front()->GetGameObject());
  expected.erase(expected.begin());
  EXPECT_EQ(Engine::MeshRenderer::All(), expected);
}

} // namespace
} // namespace Tests
