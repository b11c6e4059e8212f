#pragma once
// What one level reports when it ends: its number, score and outcome, and per arrow type the
// arrows shot, the hits and the head shots.
#include <map>
#include <string>

namespace Services::Analytics {

struct LevelStats {
  int LevelNumber = 0;
  float Score = 0.0f;
  bool IsSuccessful = false;
  std::map<std::string, int> UsedArrows{{"StandartArrow", 0}, {"HeavyArrow", 0}, {"FireArrow", 0}};
  std::map<std::string, int> Hits{{"StandartArrow", 0}, {"HeavyArrow", 0}, {"FireArrow", 0}};
  std::map<std::string, int> Headshots{{"StandartArrow", 0}, {"HeavyArrow", 0}, {"FireArrow", 0}};
};

} // namespace Services::Analytics
