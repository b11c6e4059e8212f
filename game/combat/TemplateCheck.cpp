/*
 * Reports mistakes in the level's templates to the error log, without stopping the game or
 * repairing anything. CheckHitZones compares a destructible view's Elements list with the hit
 * zones found under its object, in both directions, and sends each mismatch through Report, which
 * logs it once.
 */
#include "game/combat/TemplateCheck.h"

#include "game/views/DestructibleView.h"
#include "game/world/DestructibleElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Models {

std::string TemplateCheck::NameOf(const Views::ViewBase* view) {
  return view && view->GetGameObject() ? view->GetGameObject()->Name : std::string("?");
}

void TemplateCheck::Report(const std::string& templateName, const std::string& problem) {
  static std::set<std::pair<std::string, std::string>> reported;
  // The key is the template name with the problem text, so twenty soldiers with the same fault log
  // one line, while a second fault of the same template still gets its own.
  if (!reported.emplace(templateName, problem).second) return;
  Engine::Log::Error("Template \"{}\": {}", templateName, problem);
}

void TemplateCheck::CheckHitZones(const Views::ViewBase* view) {
  auto* destructible = dynamic_cast<const Views::DestructibleView*>(view);
  // A null view or one of another kind ends here, so the code below can use the view unchecked.
  if (!destructible) return;
  const std::string name = NameOf(view);
  std::vector<const ViewHelpers::DestructibleElement*> listed;
  for (size_t i = 0; i < destructible->Elements.size(); ++i) {
    const auto* element = destructible->Elements[i].Get();
    if (!element) {
      Report(name, "Elements[" + std::to_string(i) + "] names no hit zone");
      continue;
    }
    listed.push_back(element);
    for (size_t k = 0; k < element->DamageMaskItems.size(); ++k) {
      const auto kind = element->DamageMaskItems[k].Arrow;
      // A new arrow kind has to be added to this list, or zones that name it are reported.
      const bool arrow = kind == Game::Pooling::PoolableType::StandartArrow ||
                         kind == Game::Pooling::PoolableType::FireArrow ||
                         kind == Game::Pooling::PoolableType::HeavyArrow ||
                         kind == Game::Pooling::PoolableType::TrainingArrow;
      // None is what an unknown name reads as; the reader has said so already.
      if (!arrow && kind != Game::Pooling::PoolableType::None)
        Report(name, "hit zone \"" + element->GetGameObject()->Name + "\" DamageMaskItems[" +
                         std::to_string(k) + "].Arrow names no arrow kind");
    }
  }
  // The reverse check: the loop above finds entries without a zone, this one finds zones without
  // an entry.
  for (const auto* zone :
       view->GetGameObject()->GetComponentsInChildren<ViewHelpers::DestructibleElement>(true))
    if (std::find(listed.begin(), listed.end(), zone) == listed.end())
      Report(name, "hit zone \"" + zone->GetGameObject()->Name +
                       "\" is missing from Elements; arrows that strike it do nothing");
}

} // namespace Models
