/*
 * Builds a JSON picture of the widget trees by walking down from each root canvas and appending
 * one flat entry per object that has a RectTransform. Parents come before their children, and
 * inactive or hidden widgets are listed too, told apart by their flags. Write sends the same text
 * that ToJson returns to a file.
 */
#include "engine/ui/UiDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Engine {

namespace {

// The first match wins, so the order matters: an object with both a Button and an Image is
// reported as a Button.
std::string Kind(const GameObject& go) {
  if (go.GetComponent<Button>()) return "Button";
  if (go.GetComponent<Slider>()) return "Slider";
  if (go.GetComponent<Toggle>()) return "Toggle";
  if (go.GetComponent<ScrollRect>()) return "ScrollRect";
  if (go.GetComponent<Text>()) return "Text";
  if (go.GetComponent<Image>()) return "Image";
  if (go.GetComponent<RawImage>()) return "RawImage";
  if (go.GetComponent<Canvas>()) return "Canvas";
  return "Rect";
}

// Every canvas on the way up is enabled (a disabled canvas hides what is below it).
bool Shown(const GameObject& go) {
  if (!go.ActiveInHierarchy()) return false;
  for (const GameObject* o = &go; o != nullptr; o = o->ParentObject())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && !canvas->Enabled()) return false;
  return true;
}

std::string PathOf(const GameObject& go) {
  std::string path = go.Name;
  for (const GameObject* o = go.ParentObject(); o != nullptr; o = o->ParentObject())
    path = o->Name + "/" + path;
  return path;
}

// An object without a RectTransform gets no entry, but its children are still visited.
void Add(const GameObject& go, nlohmann::json& out) {
  const RectTransform* rect = go.GetComponent<RectTransform>();
  if (rect != nullptr) {
    const Rect r = rect->ScreenRect();
    nlohmann::json w;
    w["path"] = PathOf(go);
    w["name"] = go.Name;
    w["kind"] = Kind(go);
    // ScreenRect counts y from the bottom edge while the dump counts from the top. On a screen
    // 1080 high, a rectangle with y 100 and height 50 gets top 1080 - 150 = 930.
    const float top = static_cast<float>(Screen::Height()) - (r.y + r.height);
    w["rect"] = {r.x, top, r.width, r.height};
    w["center"] = {r.x + r.width * 0.5f, top + r.height * 0.5f};
    w["active"] = go.ActiveInHierarchy();
    w["shown"] = Shown(go);
    const Selectable* control = go.GetComponent<Selectable>();
    // False for anything that is not a control, such as a plain text.
    w["interactable"] = control != nullptr && control->Enabled() && control->IsInteractable();
    if (const Text* text = go.GetComponent<Text>()) w["text"] = text->GetText();
    out.push_back(std::move(w));
  }
  for (size_t i = 0; i < go.ChildCount(); ++i) Add(*go.Child(i), out);
}

} // namespace

std::string UiDump::ToJson() {
  nlohmann::json canvases = nlohmann::json::array();
  for (Canvas* canvas : FindObjectsOfType<Canvas>(true)) {
    // Nested canvases are reached by Add from their root, so listing them here would repeat their
    // widgets.
    if (!canvas->IsRootCanvas()) continue;
    nlohmann::json entry;
    entry["canvas"] = PathOf(*canvas->GetGameObject());
    entry["enabled"] = canvas->Enabled() && canvas->GetGameObject()->ActiveInHierarchy();
    entry["widgets"] = nlohmann::json::array();
    Add(*canvas->GetGameObject(), entry["widgets"]);
    canvases.push_back(std::move(entry));
  }
  nlohmann::json doc;
  doc["screen"] = {Screen::Width(), Screen::Height()};
  doc["canvases"] = std::move(canvases);
  return doc.dump(2);
}

bool UiDump::Write(const std::string& file) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream) {
    Log::Error("The widget dump could not be written to \"{}\"", file);
    return false;
  }
  stream << ToJson() << '\n';
  // The stream state after writing also reports failures that came after a successful open.
  return static_cast<bool>(stream);
}

} // namespace Engine
