#pragma once
// Fits a raw image widget inside its parent, keeping the texture's aspect ratio and leaving the
// fraction `padding` of the parent free (the advertising view shows its video this way).
namespace Engine {
class RawImage;
}

namespace Utils {

class ImageFitting {
public:
  static void SizeToParent(Engine::RawImage* image, float padding);
};

} // namespace Utils
