#pragma once
// Reports designer mistakes in a model's view template once per template and mistake: the level
// goes on with whatever part of the template works.
#include <string>

namespace Views {
class ViewBase;
}

namespace Models {

class TemplateCheck {
public:
  // The name a view's template goes by in reports (its root object's name).
  static std::string NameOf(const Views::ViewBase* view);
  // Logs "Template "<name>": <problem>" the first time this pair is seen.
  static void Report(const std::string& templateName, const std::string& problem);
  // Checks a destructible view's hit zones: entries that name nothing, zones below the view that
  // no entry lists (arrows that strike them do nothing) and damage entries for kinds that are no
  // arrows.
  static void CheckHitZones(const Views::ViewBase* view);
};

} // namespace Models
