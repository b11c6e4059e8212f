#pragma once
// What the model readers of both builds share (assimp on the desktop, tinygltf in the browser).
#include <filesystem>
#include <memory>

namespace Engine {

class Texture;

namespace ModelFiles {
// A picture a model names by file: through the asset cache when it lies under an asset root.
std::shared_ptr<Texture> ReadTexture(const std::filesystem::path& file);
// glTF colour factors are linear; our materials hold colours as they look on screen.
float ToScreen(float linear);
} // namespace ModelFiles

} // namespace Engine
