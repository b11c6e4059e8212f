/*
 * Keeps one process-wide list of named points and works out positions only on request: each
 * collection asks the stored sources afresh.
 */
#include "engine/ui/ScreenPoints.h"

#include "engine/ui/UiDump.h"

#include <algorithm>

namespace Engine {

namespace {
struct Entry {
  const void* Owner = nullptr;
  std::string Name;
  ScreenPoints::Source Source;
};
// Built on the first call, so registering works even from another file's static initialiser.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
} // namespace

void ScreenPoints::Add(const void* owner, const std::string& name, Source source) {
  auto& entries = Entries();
  for (Entry& e : entries)
    if (e.Owner == owner && e.Name == name) {
      e.Source = std::move(source);
      return;
    }
  entries.push_back({owner, name, std::move(source)});
}

// A source stays stored until its owner is removed here, so an owner whose source captures it must
// do this before it is destroyed.
void ScreenPoints::Remove(const void* owner) {
  auto& entries = Entries();
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [owner](const Entry& e) { return e.Owner == owner; }),
      entries.end());
}

void ScreenPoints::Collect(std::vector<UiWidgetInfo>& out) {
  for (const Entry& e : Entries()) {
    Vector2 at(0.0f);
    // A source that is empty or returns false adds nothing; entries already in `out` stay.
    if (!e.Source || !e.Source(at)) continue;
    UiWidgetInfo& w = out.emplace_back();
    w.Path = std::string(CanvasName) + "/" + e.Name;
    w.Name = e.Name;
    w.Kind = "Point";
    w.ScreenRect = Rect(at.x, at.y, 0.0f, 0.0f);
    w.Active = w.Shown = w.Visible = true;
  }
}

} // namespace Engine
