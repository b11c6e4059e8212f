#pragma once
// One named value of an analytics event: a whole number, a real number or a text.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Services::Analytics {

struct AnalyticsParameter {
  std::string Name;
  std::variant<std::int64_t, double, std::string> Value;

  AnalyticsParameter(std::string name, int value) : Name(std::move(name)), Value(std::int64_t(value)) {}
  AnalyticsParameter(std::string name, std::int64_t value) : Name(std::move(name)), Value(value) {}
  AnalyticsParameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
  AnalyticsParameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;

} // namespace Services::Analytics
