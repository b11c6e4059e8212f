#pragma once
// Named counters that facilities bump during a run (contacts, arrived agents, ...); a headless run
// prints them in its closing summary.
#include <cstdint>
#include <map>
#include <string>

namespace Engine {

class RunStats {
public:
  static void Add(const std::string& name, int64_t amount = 1) { Counters()[name] += amount; }
  static void Set(const std::string& name, int64_t value) { Counters()[name] = value; }
  static int64_t Get(const std::string& name) {
    auto it = Counters().find(name);
    return it == Counters().end() ? 0 : it->second;
  }
  static void Clear() { Counters().clear(); }
  static std::map<std::string, int64_t>& Counters() {
    static std::map<std::string, int64_t> counters;
    return counters;
  }
};

} // namespace Engine
