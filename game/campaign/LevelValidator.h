#pragma once
// Checks the game's data before anyone plays it: every scene, template and data table. A scene is
// read by the scene reader into a scene that never runs (unknown types and fields, references and
// templates that do not resolve) and then looked at as level data: the pool kinds it names, the
// markers its steps and conditions point at, its string keys, and the wiring of its scenario
// (every step in the list or played by a tutorial step, lists that hold steps and conditions of
// the right kind). `quiver --validate` prints one line per fault.
#include <nlohmann/json.hpp>

namespace Engine {
class Scene;
}

#include <set>
#include <string>
#include <vector>

namespace Game::Campaign {

class LevelValidator {
public:
  // Runs every check over the asset roots in use; the faults, one line each ("file: problem").
  std::vector<std::string> ValidateAll();
  // The tables, the templates and the levels SceneInfos lists (not the sample scenes).
  std::vector<std::string> ValidateCampaign();

  // One scene file's document, as a level (the reader's own errors included).
  void ValidateScene(const std::string& file, const nlohmann::json& doc);
  // One view or interface template.
  void ValidateTemplate(const std::string& file, const nlohmann::json& doc);
  // The level list, arrow supplies, star limits, pool rows and string table.
  void ValidateTables();

  const std::vector<std::string>& Faults() const { return _faults; }

  // What the scenes checked so far use: step and condition kinds, and the pool kinds they name
  // (and, through those kinds' view templates, the soldiers' action kinds).
  const std::set<std::string>& UsedSteps() const { return _usedSteps; }
  const std::set<std::string>& UsedConditions() const { return _usedConditions; }
  std::set<std::string> UsedActions() const;
  // Every step, condition and action kind the game knows (bases left out).
  static std::vector<std::string> StepKinds();
  static std::vector<std::string> ConditionKinds();
  static std::vector<std::string> ActionKinds();

  // Runs ValidateAll, prints the faults to standard output and returns the exit code (1 when any).
  static int RunCommand();

private:
  std::vector<std::string> Validate(bool campaignOnly);
  void Fault(const std::string& file, const std::string& message);
  void ValidateScript(const std::string& file, const Engine::Scene& scene);
  void LoadStrings();
  void LoadPoolKinds();
  bool HasString(const std::string& key) const;

  std::vector<std::string> _faults;
  // Keys present in every language of the string table.
  std::set<std::string> _strings;
  bool _stringsLoaded = false;
  // Pool kind -> view template name.
  std::vector<std::pair<std::string, std::string>> _poolKinds;
  bool _poolsLoaded = false;
  std::set<std::string> _usedSteps;
  std::set<std::string> _usedConditions;
  std::set<std::string> _usedPoolKinds;
  // The scene files of the campaign's levels ("scenes/Level1.json"), from SceneInfos.
  std::set<std::string> _levels;
};

} // namespace Game::Campaign
