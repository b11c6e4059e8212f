/*
 * Covers two helpers: a map with two levels of keys, and lookups by type. The type lookups list
 * registered classes below a given base and read annotations attached to enumeration values. The
 * annotations are attached while the program starts, before any test runs, and are only read
 * afterwards.
 */
#include "CoreTestKinds.h"

#include "game/core/MultiKeyDictionary.h"
#include "game/core/TypeUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tests {
namespace {

TEST(MultiKeyDictionaryTest, ContainsKeyNeverCreatesAndIndexingCreatesAnEmptyInnerMap) {
  Utils::MultiKeyDictionary<std::string, int, float> table;
  table["fire"][2] = 1.5f;

  EXPECT_TRUE(table.ContainsKey("fire", 2));
  EXPECT_FALSE(table.ContainsKey("fire", 3));
  EXPECT_FALSE(table.ContainsKey("heavy", 2));
  EXPECT_EQ(table.size(), 1u); // the absent outer key was not added

  // Unlike ContainsKey, indexing adds the outer key, so the table grows from 1 to 2 while the
  // inner map stays empty.
  auto& inner = table["heavy"];
  EXPECT_TRUE(inner.empty());
  EXPECT_EQ(table.size(), 2u);
  EXPECT_TRUE(table.ContainsKey("heavy"));
  EXPECT_FALSE(table.ContainsKey("heavy", 2));
}

// The lists of registered classes may hold more than these tests know of, so single names are
// looked for instead of comparing whole lists.
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(TypeUtilsTest, ListsTheRegisteredClassesDerivedFromAClassWithoutItself) {
  const std::vector<std::string> models = Utils::TypeUtils::GetTypesAsString<Models::ModelBase>();
  EXPECT_TRUE(Has(models, "Tests.SoldierModel"));
  EXPECT_TRUE(Has(models, "Tests.EliteSoldierModel"));
  EXPECT_TRUE(Has(models, "Tests.CrateModel"));
  EXPECT_FALSE(Has(models, "Models.ModelBase"));
  EXPECT_FALSE(Has(models, "Tests.SoldierView"));

  const std::vector<std::string> soldiers = Utils::TypeUtils::GetTypesAsString<SoldierModel>();
  // Compared as a whole, which also proves that the class asked about is left out.
  EXPECT_EQ(soldiers, std::vector<std::string>{"Tests.EliteSoldierModel"});

  const std::vector<std::string> events = Utils::TypeUtils::GetTypesAsString<Game::Core::GameEvent>();
  EXPECT_TRUE(Has(events, "Game.Core.PauseGameEvent"));
  EXPECT_TRUE(Has(events, "Tests.DerivedProbeEvent"));
  EXPECT_FALSE(Has(events, "Game.Core.GameEvent"));

  // Components are found through their component factories.
  const std::vector<std::string> views = Utils::TypeUtils::GetTypesAsString<Views::ViewBase>();
  EXPECT_TRUE(Has(views, "Tests.SoldierView"));
  // The game's own views are there too, through their bases (a soldier's view is a destructible view).
  EXPECT_TRUE(Has(views, "Views.DestructibleView"));
  EXPECT_TRUE(Has(views, "Views.HumanView"));
  EXPECT_FALSE(Has(views, "Views.ViewBase"));
  EXPECT_FALSE(Has(views, "Engine.Rigidbody"));

  const auto infos = Utils::TypeUtils::GetChildrenTypes<SoldierModel>();
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0]->Type, std::type_index(typeid(EliteSoldierModel)));
}

// The values stand for three situations: Short gets one annotation of each type, Long gets none,
// and Broken gets two of the same type.
enum class Quiver { Short, Long, Broken };
struct Tooltip {
  std::string Text;
};
struct Price {
  int Coins;
};

// Annotations are attached once, at start-up, like the enumerations they describe.
const bool s_annotated = [] {
  Utils::TypeUtils::AddAttribute(Quiver::Short, Tooltip{"short"});
  // A second annotation on the same value is no conflict when its type differs, since lookups go
  // by value and annotation type.
  Utils::TypeUtils::AddAttribute(Quiver::Short, Price{3});
  Utils::TypeUtils::AddAttribute(Quiver::Broken, Tooltip{"a"});
  Utils::TypeUtils::AddAttribute(Quiver::Broken, Tooltip{"b"});
  return true;
}();

TEST(TypeUtilsTest, GetAttributeFindsTheOneAnnotationOfAClass) {
  ASSERT_TRUE(s_annotated);

  const Tooltip* tip = Utils::TypeUtils::GetAttribute<Tooltip>(Quiver::Short);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->Text, "short");
  ASSERT_NE(Utils::TypeUtils::GetAttribute<Price>(Quiver::Short), nullptr);
  EXPECT_EQ(Utils::TypeUtils::GetAttribute<Price>(Quiver::Short)->Coins, 3);
  EXPECT_EQ(Utils::TypeUtils::GetAttribute<Tooltip>(Quiver::Long), nullptr);

  // Begins after the lookup on Long, so the single error counted belongs to the ambiguous lookup
  // on Broken, which gives null instead of picking "a" or "b".
  Engine::LogCapture log;
  EXPECT_EQ(Utils::TypeUtils::GetAttribute<Tooltip>(Quiver::Broken), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

} // namespace
} // namespace Tests
