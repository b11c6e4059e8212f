/*
 * Sizes an image to the largest rectangle of its texture's aspect ratio that fits the padded
 * parent. The widget is first stretched over the parent to measure it, then given its final width
 * and height. Without a usable texture it collapses to zero size.
 */
#include "game/core/SizeToParent.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Utils {

void ImageFitting::SizeToParent(Engine::RawImage* image, float padding) {
  if (!image) return;
  auto* rect = image->GetComponent<Engine::RectTransform>();
  if (!rect) return;
  using Axis = Engine::RectTransform::Axis;
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});

  const auto& texture = image->GetTexture();
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, 0.0f);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, 0.0f);
    return;
  }

  // With full-stretch anchors and zero offsets, this size equals the parent's.
  Engine::Vector2 size = rect->Size();
  float w = size.x, h = size.y;
  // A widget turned a quarter (or three quarters) fits the parent with its sides swapped.
  const long degrees = std::lround(image->GetTransform()->LocalEulerAngles().z);
  if (degrees % 180 == 90) std::swap(w, h);

  const float p = 1.0f - padding;
  const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
  // Height is tried first, and width takes over if the result is too wide. A 1920x1080 texture in
  // an 800x600 parent with padding 0.1 gives 960x540, wider than 720, so it becomes 720x405.
  float height = p * h;
  float width = height * aspect;
  if (width > p * w) {
    width = p * w;
    height = width / aspect;
  }
  rect->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
  rect->SetSizeWithCurrentAnchors(Axis::Vertical, height);
}

} // namespace Utils
