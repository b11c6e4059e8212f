#pragma once
// Named counters that facilities bump during a run (contacts, arrived agents, ...); a headless run
// prints them in its closing summary.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Engine {

class RunStats {
public:
  static void Add(const std::string& name, int64_t amount = 1) { Counters()[name] += amount; }
  static void Set(const std::string& name, int64_t value) { Counters()[name] = value; }
  static int64_t Get(const std::string& name) {
    auto it = Counters().find(name);
    return it == Counters().end() ? 0 : it->second;
  }
  // A counter whose value is a word or a decimal ("scenario=Successful", "score=37.5").
  static void SetText(const std::string& name, std::string text) { Texts()[name] = std::move(text); }
  static void Clear() {
    Counters().clear();
    Texts().clear();
  }
  static std::map<std::string, int64_t>& Counters() {
    static std::map<std::string, int64_t> counters;
    return counters;
  }
  static std::map<std::string, std::string>& Texts() {
    static std::map<std::string, std::string> texts;
    return texts;
  }
};

} // namespace Engine
