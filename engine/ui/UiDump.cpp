/*
 * Describes the user interface as data: for each root canvas, the widgets below it with their
 * place on screen, state and laid-out text. Collect finds the canvases and Add walks each object
 * tree, parents before children; ToJson turns the result into a document and Write puts it in a
 * file. The walk is not purely passive, since reading a text lays it out and may therefore report
 * an overflow.
 */
#include "engine/ui/UiDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPoints.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Engine {

namespace {

// The first match wins, so the order counts: controls come before the graphics they are often
// built with, and an object with both a Button and an Image is a "Button".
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
  // Both tests are needed, since a canvas component can be disabled while its object stays active.
  if (!go.ActiveInHierarchy()) return false;
  for (const GameObject* o = &go; o != nullptr; o = o->ParentObject())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && !canvas->Enabled()) return false;
  return true;
}

// Gives names from the topmost object down, such as "Menu/Panel/Play". Nothing here makes a path
// unique: siblings with the same name share one.
std::string PathOf(const GameObject& go) {
  std::string path = go.Name;
  for (const GameObject* o = go.ParentObject(); o != nullptr; o = o->ParentObject())
    path = o->Name + "/" + path;
  return path;
}

// Drawn with some opacity: the widget's picture or text is enabled and not faded out by its
// colour or the opacity groups above it.
bool Visible(const GameObject& go) {
  // Looks only at the object's own graphic, so a bare container is not visible even when its
  // children are drawn.
  const Graphic* graphic = go.GetComponent<Graphic>();
  if (graphic == nullptr || !graphic->Enabled() || graphic->GetColor().a <= 0.01f) return false;
  // Each group is tested by itself and the alphas are not multiplied: two nested groups at 0.1
  // still count as visible.
  for (const GameObject* o = &go; o != nullptr; o = o->ParentObject())
    if (const CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && group->Alpha <= 0.01f)
      return false;
  return true;
}

void Add(const GameObject& go, std::vector<UiWidgetInfo>& out) {
  // An object without a RectTransform gets no entry, but its children are still visited below.
  if (const RectTransform* rect = go.GetComponent<RectTransform>()) {
    const Rect r = rect->ScreenRect();
    UiWidgetInfo& w = out.emplace_back();
    w.Path = PathOf(go);
    w.Name = go.Name;
    w.Kind = Kind(go);
    // Turns a rectangle measured from the bottom of the screen into one measured from the top: on
    // a screen 1080 high, y 100 with height 50 gives 930.
    const float top = static_cast<float>(Screen::Height()) - (r.y + r.height);
    w.ScreenRect = Rect(r.x, top, r.width, r.height);
    w.Active = go.ActiveInHierarchy();
    w.Shown = Shown(go);
    w.Visible = w.Shown && Visible(go);
    const Selectable* control = go.GetComponent<Selectable>();
    // Shown is not consulted here, so a reader who wants to know whether a control can be tapped
    // must check both.
    w.Interactable = control != nullptr && control->Enabled() && control->IsInteractable();
    if (const Image* image = go.GetComponent<Image>(); image && image->Type == ImageType::Filled)
      w.Fill = image->FillAmount();
    if (const Text* shown = go.GetComponent<Text>()) {
      // Laid out for its box as it would be drawn: the lines and whether they fit.
      Text* text = const_cast<Text*>(shown);
      w.HasText = true;
      w.Text = text->GetText();
      // Must come before the LineText calls, which read the layout that this brings up to date.
      // Refreshing it is why the const is cast away.
      const TextLayoutResult& layout = text->Layout();
      for (int i = 0; i < static_cast<int>(layout.Lines.size()); ++i) w.Lines.push_back(text->LineText(i));
      w.Overflow = !w.Text.empty() && layout.Overflow;
      // The size after fitting, which may differ from the widget's setting; an empty text gives 0.
      w.FontSize = layout.FontSize;
      w.Key = text->LocalizationKey;
    }
  }
  // Comes after the last use of `w`: the recursion appends to the same vector, which may move its
  // elements and leave that reference dangling.
  for (size_t i = 0; i < go.ChildCount(); ++i) Add(*go.Child(i), out);
}

} // namespace

void UiDump::Collect(std::vector<UiCanvasInfo>& out) {
  out.clear();
  for (Canvas* canvas : FindObjectsOfType<Canvas>(true)) {
    // A nested canvas is reached by the walk from its root; starting from it as well would list
    // its widgets twice.
    if (!canvas->IsRootCanvas()) continue;
    UiCanvasInfo& entry = out.emplace_back();
    entry.Path = PathOf(*canvas->GetGameObject());
    entry.Enabled = canvas->Enabled() && canvas->GetGameObject()->ActiveInHierarchy();
    Add(*canvas->GetGameObject(), entry.Widgets);
  }
  // What the game draws in the scene for the player to read (the aim preview's end).
  std::vector<UiWidgetInfo> points;
  ScreenPoints::Collect(points);
  // With no points to tell of, no extra canvas entry appears.
  if (!points.empty()) {
    UiCanvasInfo& entry = out.emplace_back();
    entry.Path = ScreenPoints::CanvasName;
    entry.Enabled = true;
    entry.Widgets = std::move(points);
  }
}

// Collects afresh on each call, so the result describes the moment of the call.
std::string UiDump::ToJson() {
  std::vector<UiCanvasInfo> collected;
  Collect(collected);
  nlohmann::json canvases = nlohmann::json::array();
  for (const UiCanvasInfo& canvas : collected) {
    nlohmann::json entry;
    entry["canvas"] = canvas.Path;
    entry["enabled"] = canvas.Enabled;
    entry["widgets"] = nlohmann::json::array();
    for (const UiWidgetInfo& info : canvas.Widgets) {
      nlohmann::json w;
      w["path"] = info.Path;
      w["name"] = info.Name;
      w["kind"] = info.Kind;
      const Rect& r = info.ScreenRect;
      w["rect"] = {r.x, r.y, r.width, r.height};
      w["center"] = {info.CenterX(), info.CenterY()};
      w["active"] = info.Active;
      w["shown"] = info.Shown;
      w["visible"] = info.Visible;
      w["interactable"] = info.Interactable;
      // Optional keys are left out rather than written empty: "fill" when negative, the text keys
      // for widgets without a text, and "key" when there is none. Readers must allow for their
      // absence.
      if (info.Fill >= 0.0f) w["fill"] = info.Fill;
      if (info.HasText) {
        w["text"] = info.Text;
        w["lines"] = info.Lines;
        w["overflow"] = info.Overflow;
        w["fontSize"] = info.FontSize;
        if (!info.Key.empty()) w["key"] = info.Key;
      }
      entry["widgets"].push_back(std::move(w));
    }
    canvases.push_back(std::move(entry));
  }
  nlohmann::json doc;
  doc["screen"] = {Screen::Width(), Screen::Height()};
  doc["canvases"] = std::move(canvases);
  // Indents by two spaces. Names and texts must be valid UTF-8, because the library throws on a
  // malformed string by default.
  return doc.dump(2);
}

// Replaces an existing file, which is emptied on opening, before the widgets are collected. The
// folder must already exist, since opening a stream does not create it.
bool UiDump::Write(const std::string& file) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream) {
    Log::Error("The widget dump could not be written to \"{}\"", file);
    return false;
  }
  stream << ToJson() << '\n';
  // A failed write shows only in the returned value; the log entry above covers only a file that
  // could not be opened.
  return static_cast<bool>(stream);
}

} // namespace Engine
