#pragma once
// Shows a sprite (or a plain colour without one) over the widget's rectangle. A filled image shows
// only the FillAmount part of it: a bar growing from one side (horizontal, vertical) or a pie
// sweeping round the centre (Radial360) - health bars, stamina, a shoot button that fills.
#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine {

class Sprite;

// Sliced: a nine-slice panel picture. The corners keep their size (SliceBorder, in the picture's
// pixels, one picture pixel per canvas unit times SliceScale), the edges stretch along one axis and
// the middle in both, so one small picture frames a panel or button of any size.
enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// FillOrigin values: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
// radial 0 = bottom, 1 = right, 2 = top, 3 = left.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image final : public Graphic {
public:
  ImageType Type = ImageType::Simple;
  FillMethod Method = FillMethod::Horizontal;
  int FillOrigin = 0;
  bool FillClockwise = true;
  // Fits the sprite inside the rectangle without stretching it (placed by the pivot).
  bool PreserveAspect = false;
  // Left, bottom, right, top borders of a sliced picture, in picture pixels.
  Vector4 SliceBorder{0.0f, 0.0f, 0.0f, 0.0f};
  float SliceScale = 1.0f;
  bool FillCenter = true;

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  void PopulateMesh(UiMeshBuilder& mesh, const Rect& localRect) override;
  Vector2 PreferredSize() const override;

private:
  void AddSliced(UiMeshBuilder& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& color) const;
  void AddRadial(UiMeshBuilder& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& color) const;

  std::shared_ptr<Sprite> _sprite;
  float _fillAmount = 1.0f;
};

} // namespace Engine
