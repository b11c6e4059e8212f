#pragma once

// An ordered list of handlers called in the order added. A handler may remove itself or others
// while being called; removed handlers are not called again.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Utils {

class CallbackList {
public:
  using Handle = std::uint64_t;

  Handle Add(std::function<void()> handler) {
    _handlers.emplace_back(++_lastHandle, std::make_shared<std::function<void()>>(std::move(handler)));
    return _lastHandle;
  }

  void Remove(Handle handle) {
    std::erase_if(_handlers, [handle](const auto& entry) { return entry.first == handle; });
  }

  void Invoke() {
    auto snapshot = _handlers;
    for (const auto& [handle, handler] : snapshot) {
      if (Contains(handle)) (*handler)();
    }
  }

  size_t Count() const { return _handlers.size(); }

private:
  bool Contains(Handle handle) const {
    return std::any_of(_handlers.begin(), _handlers.end(),
                       [handle](const auto& entry) { return entry.first == handle; });
  }

  std::vector<std::pair<Handle, std::shared_ptr<std::function<void()>>>> _handlers;
  Handle _lastHandle = 0;
};

} // namespace Utils
