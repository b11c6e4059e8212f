// The scene and template reader on arbitrary JSON: objects, children, templates from the shipped
// assets, references by id, and one component of this program that has a designer field of every
// kind the reader knows, so each value reader meets every shape of input.

#include "FuzzSupport.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Fuzz {

// The gap before 7 leaves numbers such as 3 that match no enumerator.
enum class Mode { Off, On, Auto = 7 };

// Plain data rather than a component. EveryField holds it by value, in a vector and behind a
// shared pointer, so one type covers three ways of nesting.
struct Part {
  float Weight = 0.0f;
  std::vector<int> Steps;
  Mode Setting = Mode::Off;
};

// Exists only to be filled from the input; nothing here reads its fields back. A new kind of
// designer field needs a member here and a matching line in the registration below, or these runs
// do not reach it through this class.
class EveryField : public Engine::Behaviour {
public:
  float Number = 0.0f;
  double Precise = 0.0;
  int Count = 0;
  unsigned Flags = 0;
  bool Switch = false;
  std::string Name;
  Mode Setting = Mode::Off;
  Engine::Vector2 Size{};
  Engine::Vector3 Offset{};
  Engine::Vector4 Plane{};
  Engine::Quaternion Turn{1.0f, 0.0f, 0.0f, 0.0f};
  Engine::Color Tint = Engine::Color::White();
  Engine::AnimationCurve Curve;
  std::vector<float> Numbers;
  std::vector<Part> Parts;
  // The maps cover four key types: whole number, text, enum and float.
  std::map<int, float> ByLevel;
  std::map<std::string, Engine::Vector3> ByName;
  std::map<Mode, int> ByMode;
  std::map<float, std::string> ByRatio;
  Part Single;
  // The references cover an object, an engine component, this same class (so components can point
  // at each other) and a list of the component base type.
  Engine::Ref<Engine::GameObject> Target;
  Engine::Ref<Engine::Transform> Anchor;
  Engine::Ref<EveryField> Sibling;
  std::vector<Engine::Ref<Engine::Component>> Links;
  std::shared_ptr<Engine::TextAsset> Text;
  std::shared_ptr<Part> Table;
  int Clamped = 0;
};

} // namespace Fuzz

// Each enumerator is listed by hand; one added to Mode must be added here too to be known by name.
QUIVER_ENUM(Fuzz::Mode, "Fuzz.Mode", {"Off", Fuzz::Mode::Off}, {"On", Fuzz::Mode::On},
            {"Auto", Fuzz::Mode::Auto});

QUIVER_TYPE(Fuzz::Part, "Fuzz.Part") {
  type.Field("Weight", &Fuzz::Part::Weight);
  type.Field("Steps", &Fuzz::Part::Steps);
  type.Field("Setting", &Fuzz::Part::Setting);
}

// The quoted names are the keys an input must use to reach a field, so renaming one makes stored
// inputs that use it miss that field.
QUIVER_TYPE(Fuzz::EveryField, "Fuzz.EveryField") {
  using F = Fuzz::EveryField;
  type.Base<Engine::Behaviour>();
  type.Field("Number", &F::Number);
  type.Field("Precise", &F::Precise);
  type.Field("Count", &F::Count);
  type.Field("Flags", &F::Flags);
  type.Field("Switch", &F::Switch);
  type.Field("Name", &F::Name);
  type.Field("Setting", &F::Setting);
  type.Field("Size", &F::Size);
  type.Field("Offset", &F::Offset);
  type.Field("Plane", &F::Plane);
  type.Field("Turn", &F::Turn);
  type.Field("Tint", &F::Tint);
  type.Field("Curve", &F::Curve);
  type.Field("Numbers", &F::Numbers);
  type.Field("Parts", &F::Parts);
  type.Field("ByLevel", &F::ByLevel);
  type.Field("ByName", &F::ByName);
  type.Field("ByMode", &F::ByMode);
  type.Field("ByRatio", &F::ByRatio);
  type.Field("Single", &F::Single);
  type.Field("Target", &F::Target);
  type.Field("Anchor", &F::Anchor);
  type.Field("Sibling", &F::Sibling);
  type.Field("Links", &F::Links);
  type.Field("Text", &F::Text);
  type.Field("Table", &F::Table);
  // Goes through a setter instead of a member pointer: -5 is stored as 0, while 12 stays 12.
  type.Property<int>("Clamped", [](F& c, int v) { c.Clamped = v < 0 ? 0 : v; });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SetUpOnce();
  // Parsed as the scene loader parses files: nesting capped, errors caught.
  nlohmann::json doc;
  std::string error;
  // The length is passed along because the bytes have no terminating zero. Text that does not
  // parse is an ordinary rejected input, so the run ends normally.
  if (!Engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), doc, error))
    return 0;

  {
    // Objects are destroyed while their scene still exists. libFuzzer runs many inputs in one
    // process, so anything left alive could affect a later one.
    Engine::Scene scene("Fuzz");
    Engine::SceneReader::BuildScene(doc, "Fuzz.json", scene);
    Engine::Lifecycle::DestroySceneObjects(&scene);
  }
  {
    // The same document is read again as a template, in a store of its own, after the first pass
    // has destroyed its objects.
    Engine::Scene store("FuzzTemplates");
    Engine::SceneReader::BuildTemplate(doc, "FuzzTemplate.json", store);
    Engine::Lifecycle::DestroySceneObjects(&store);
  }
  return 0;
}
