#include "game/services/TextResources.h"

#include "engine/assets/Resources.h"

#include <stdexcept>

namespace Utils::Data {

std::string TextResources::Read(const std::string& name, std::string_view preferredExtension) {
  std::shared_ptr<Engine::TextAsset> asset;
  const std::string preferred = name + std::string(preferredExtension);
  // A text asset's own extensions include the empty one, so the full file name finds that file.
  if (!preferredExtension.empty() && !Engine::Resources::FindFile(preferred).empty())
    asset = Engine::Resources::Load<Engine::TextAsset>(preferred, false);
  if (!asset) asset = Engine::Resources::Load<Engine::TextAsset>(name, false);
  if (!asset) throw std::runtime_error("Text resource \"" + name + "\" not found");
  return asset->Text;
}

} // namespace Utils::Data
