#include "game/campaign/Autoplay.h"
#include "game/campaign/BotAim.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/aiming/AimController.h"
#include "game/aiming/Bow.h"
#include "game/aiming/CameraManager.h"
#include "game/aiming/TrajectoryVisualizer.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioHooks.h"
#include "game/scenario/conditions/ModelConditions.h"
#include "game/scenario/flow/TutorialArrowSwitch.h"
#include "game/scenario/flow/TutorialFlowElement.h"
#include "game/services/InterlevelData.h"
#include "game/ui/hud/MapFlowView.h"
#include "game/ui/hud/TutorialOverlays.h"
#include "game/views/ArrowView.h"
#include "game/views/HumanView.h"
#include "game/views/TargetViews.h"
#include "game/world/DestructibleElement.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RunStats.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace Game::Campaign {

namespace {

using Game::Pooling::PoolableType;
using namespace BotAim;

// Within this many degrees of the wanted heading and pitch the bot lets the arrow go.
constexpr float AimTolerance = 0.25f;
// The largest mouse move per frame, in pixels.
constexpr float MaxMove = 60.0f;
// How much nearer (in units) another target must be before the bot turns away from its own.
constexpr float StickMargin = 3.0f;
// Degrees beyond the look limits a target may lie and still be aimed at (a moving one's lead,
// the arrow's offset from the eye).
constexpr float LookSlack = 2.0f;
// Game seconds the bot keeps to a living target before it looks again for a more urgent one: two
// soldiers on one spot hide each other in turn, and choosing afresh every frame would swing the
// view between them for ever.
constexpr double HoldSeconds = 0.5;
// Game seconds a target whose every shot would strike a wall or a door frame first is put last.
constexpr double BlockedSeconds = 4.0;
// Metres (along the ground) within which a swordsman coming at the player is shot first.
constexpr float CloseIn = 12.0f;
// Metres (along the ground) below which a shot teaches the bot no aim correction.
constexpr float LearnDistance = 8.0f;
// Seconds over which the bot averages a target's movement, and the speeds (metres a second)
// below which it does not lead and above which a movement is no walk.
constexpr float WatchSeconds = 0.25f;
constexpr float MinLeadSpeed = 0.15f;
constexpr float MaxWalkSpeed = 8.0f;
// Seconds from the bot's aim at a walking soldier to the arrow's release (the key is read the next
// frame, the bow launches at the physics step after it), added to the flight time when it leads.
constexpr float LeadReaction = 0.05f;
// Metres from the eye within which the bot shoots a soldier without asking whether the flight
// is clear.
constexpr float ArmsLength = 3.0f;
// Metres from an ally within which a swordsman is shot first, as one closing on the player.
constexpr float GuardRange = 6.0f;
// A target that heavy arrows hurt this many times more than standard ones wears armour; the bot
// shoots heavy arrows at it while it holds more than HeavyReserve of them.
constexpr float ArmourRatio = 2.0f;
constexpr int HeavyReserve = 2;
// Seconds the bot takes to draw again after a hit breaks its draw: a person's reaction.
constexpr float HitReaction = 0.25f;
// An enemy arrow due to pass within this many metres of the eye in the next DodgeLead seconds is
// ducked under. The duck goes a metre down in half a second, so an arrow seen at its release
// (most bowmen stand 20-30 m off, under a second of flight) is ducked in time.
constexpr float DodgeReach = 1.2f;
constexpr float DodgeLead = 1.0f;
// A duck lasts two seconds (down, hold, up): another press before then does nothing.
constexpr float DodgeSeconds = 2.0f;
// Seconds a finished level keeps running before the bot ends the run. Counted on the unscaled
// clock: the end panel pauses play, and game time stands still behind it.
constexpr double EndDelay = 3.0;

struct BotState {
  Autoplay::Mode Mode = Autoplay::Mode::Off;
  Engine::Scene* Scene = nullptr;
  Engine::CompositeDisposable Subscriptions;
  std::shared_ptr<Models::DestructibleModel> Target;
  double PickedAt = -1.0;
  // Where on the target the bot aims, from the middle of its body (a soldier half behind a door
  // frame is shot at the part that shows).
  Engine::Vector3 AimOffset{0.0f};
  // Targets with no clear shot for now, and until when.
  std::vector<std::pair<std::weak_ptr<Models::DestructibleModel>, double>> Blocked;
  float Heading = 0.0f;
  float Pitch = 0.0f;
  float Wait = 0.0f;
  float SwitchWait = 0.0f;
  float DodgeWait = 0.0f;
  float InfoWait = 0.0f;
  // The tutorial's lessons, found once per scene (none outside the tutorial).
  std::vector<Engine::Ref<Game::Scenario::FlowElements::TutorialFlowElement>> Lessons;
  Engine::Vector2 Mouse{640.0f, 360.0f};
  bool MouseKnown = false;
  Engine::KeyCode Held = Engine::KeyCode::None;
  double EndedAt = -1.0;
  // Aim corrections learnt from where the last arrows crossed their target's distance (degrees),
  // as a person corrects for the bow's sway and the arrow's offset from the eye.
  float HeadingFix = 0.0f;
  float PitchFix = 0.0f;
  std::shared_ptr<Models::ArrowModel> Tracked;
  Engine::Vector3 TrackFrom{0.0f};
  Engine::Vector3 TrackAt{0.0f};
  bool Tracking = false;
  Engine::Vector3 TrackStart{0.0f};
  float LastHealth = 0.0f;
  // How the target is seen to move: its position at the last frame and its velocity over the
  // last moments, as a person judges a walk by eye (a soldier pressing against another at the
  // foot of the ramp walks on the spot, however hard its legs try).
  std::weak_ptr<Models::DestructibleModel> Watched;
  Engine::Vector3 WatchedAt{0.0f};
  Engine::Vector3 WatchedVelocity{0.0f};
  bool MouseDown = false;
  int64_t Shots = 0;
  int64_t Hits = 0;
  int64_t Dodges = 0;
  // Health the player lost in the level (a revive's refill is not counted back).
  float DamageTaken = 0.0f;
  // Where the things stand that the level is lost by destroying (Level 9's tent): never shot at,
  // as a person who read the objective would not. Read from the fail conditions' markers once a
  // scene.
  std::vector<Engine::Vector3> Spared;
  // The level's one-of-a-kind objects, kept between frames: a scene-wide search every frame cost
  // more than the rest of a headless frame.
  Engine::Ref<Game::Scenario::Scenario> ScenarioObject;
  Engine::Ref<Game::Aim::AimController> Aim;
  Engine::Ref<Game::Aim::CameraManager> Cameras;
  Engine::Ref<Game::Aim::Bow> BowObject;
};

// The object kept in `cache` while it lives and is active, else a fresh search of the scene.
template <class T> T* Lookup(Engine::Ref<T>& cache) {
  if (T* kept = cache.Get(); kept && !kept->IsBeingDestroyed() && kept->GetGameObject()->ActiveInHierarchy())
    return kept;
  T* found = Engine::FindObjectOfType<T>();
  cache = Engine::Ref<T>(found);
  return found;
}

std::vector<Engine::Vector3>& AlliesScratch() {
  static std::vector<Engine::Vector3> allies;
  return allies;
}

BotState& Bot() {
  static BotState state;
  return state;
}

std::shared_ptr<Models::PlayerModel> Player() {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  return core ? core->GetModel<Models::PlayerModel>() : nullptr;
}

bool IsBlocked(const BotState& bot, const std::shared_ptr<Models::DestructibleModel>& model) {
  const double now = Engine::Time::GameTime();
  for (const auto& [weak, until] : bot.Blocked)
    if (until > now && weak.lock() == model) return true;
  return false;
}

void MarkBlocked(BotState& bot, const std::shared_ptr<Models::DestructibleModel>& model) {
  const double now = Engine::Time::GameTime();
  std::erase_if(bot.Blocked,
                [now](const auto& entry) { return entry.second <= now || entry.first.expired(); });
  bot.Blocked.emplace_back(model, now + BlockedSeconds);
}

// Another point on the target's body whose flight is clear, as a person aims at the part of a
// soldier that shows beside a door frame: higher, lower, to either side. The offset is taken from
// the usual aim point; false when every point is covered.
bool FindClearOffset(BotState& bot, const Engine::Vector3& from, const Engine::Vector3& lead,
                     const Launch& launch, const Views::ViewBase* own) {
  const Models::DestructibleModel& target = *bot.Target;
  Engine::Vector3 lo, hi;
  if (!BodyBounds(target, lo, hi)) return false;
  const Engine::Vector3 base = AimPoint(target);
  Engine::Vector3 side = glm::cross(Engine::Vector3(0.0f, 1.0f, 0.0f), base - from);
  side.y = 0.0f;
  if (glm::length(side) < 1e-4f) return false;
  side = glm::normalize(side);
  const Engine::Vector3 size = hi - lo;
  const float halfWidth = 0.5f * (std::fabs(side.x) * size.x + std::fabs(side.z) * size.z);
  const float middle = 0.5f * (lo.y + hi.y) - base.y;
  for (const float up : {0.0f, 0.15f, -0.2f, 0.3f, -0.35f})
    for (const float across : {0.0f, -0.45f, 0.45f, -0.75f, 0.75f}) {
      const Engine::Vector3 offset =
          side * (across * halfWidth) + Engine::Vector3(0.0f, middle + up * size.y, 0.0f);
      if (glm::distance(offset, bot.AimOffset) < 0.05f) continue;
      // The point must be on the body where it stands now, and the flight to where it will be
      // must not be blocked either.
      const Engine::Vector3 now = base + offset;
      if (FollowFlight(from, now, launch, ElevationFor(from, now, launch), target, own) != Flight::Meets)
        continue;
      const Engine::Vector3 point = now + lead;
      if (lead == Engine::Vector3(0.0f) ||
          FollowFlight(from, point, launch, ElevationFor(from, point, launch), target, own) !=
              Flight::Blocked) {
        bot.AimOffset = offset;
        return true;
      }
    }
  return false;
}

// The most urgent target the bot can see: soldiers first (bowmen before swordsmen, the nearest
// first), then objects, the nearest first. The target already in hand wins a near tie: two
// soldiers at the same distance on either side would otherwise swap every frame and the view,
// turning towards each in turn, would never settle on either. Targets outside the aim
// controller's look limits (behind the player, say) are skipped: the view cannot turn to them, and
// chasing one would keep the bot from everything it can shoot.
std::shared_ptr<Models::DestructibleModel>
PickTarget(const BotState& bot, const Engine::Vector3& eye, bool hiddenToo,
           const std::shared_ptr<Models::DestructibleModel>& current, const Game::Aim::AimController& aim) {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) return nullptr;
  const float startHeading = Engine::Quat::EulerAngles(aim.InitialRotation()).y;
  // Where the units the player stands guard over are (allies to defend, a scout to escort).
  std::vector<Engine::Vector3>& allies = AlliesScratch();
  allies.clear();
  for (const auto& entry : core->ModelRegistry()) {
    Models::DestructibleModel* ally = entry->AsDestructible();
    if (!ally || ally->Health() <= 0.0f || ally->Side.Value() != Models::Side::Blue || !ally->Transform() ||
        !ally->View() || dynamic_cast<Models::PlayerModel*>(ally))
      continue;
    allies.push_back(ally->Transform()->Position());
  }
  std::shared_ptr<Models::DestructibleModel> best;
  float bestScore = std::numeric_limits<float>::max();
  for (const auto& entry : core->ModelRegistry()) {
    Models::DestructibleModel* destructible = entry->AsDestructible();
    if (!destructible) continue;
    const std::shared_ptr<Models::DestructibleModel> model(entry, destructible);
    if (!Alive(model) || model->Side.Value() != Models::Side::Red) continue;
    if (std::dynamic_pointer_cast<Models::PlayerModel>(model)) continue;
    // A dummy lying down cannot be hit until it stands again.
    if (auto dummy = std::dynamic_pointer_cast<Models::DummyTargetModel>(model); dummy && dummy->IsDown)
      continue;
    const Engine::Vector3 at = model->Transform()->Position();
    if (std::any_of(bot.Spared.begin(), bot.Spared.end(),
                    [&](const Engine::Vector3& p) { return glm::distance(p, at) < 0.5f; }))
      continue;
    const Engine::Vector3 point = AimPoint(*model);
    const float heading = Engine::Mathf::DeltaAngle(
        startHeading, std::atan2(point.x - eye.x, point.z - eye.z) * Engine::Mathf::Rad2Deg);
    if (heading > aim._horizontalLimitRight + LookSlack || heading < -aim._horizontalLimitLeft - LookSlack)
      continue;
    if (!hiddenToo && !Visible(eye, point, *model)) continue;
    float score = glm::distance(eye, point);
    if (const auto* barrel = dynamic_cast<const Views::ExplosiveView*>(model->View());
        barrel && EnemiesInBlast(*model, barrel->Range)) {
      // A barrel with soldiers beside it is the best shot there is.
      score -= 300.0f;
    } else if (auto* human = dynamic_cast<Views::HumanView*>(model->View())) {
      const bool ranged = human->RangedAttackPos.Get() != nullptr;
      score -= ranged ? 200.0f : 100.0f;
      // A swordsman closing in goes before a bowman far off, as a person would turn to the blade
      // on the ramp first: two at arm's length strike faster than a draw.
      const Engine::Vector3 feet = model->Transform()->Position();
      if (!ranged && glm::length(Engine::Vector2(feet.x - eye.x, feet.z - eye.z)) < CloseIn) score -= 150.0f;
      // So does one at an ally's side: an ally falls to a few blows, and with it the level.
      else if (!ranged && std::any_of(allies.begin(), allies.end(), [&](const Engine::Vector3& a) {
                 return glm::distance(a, feet) < GuardRange;
               }))
        score -= 150.0f;
    } else if (model->Health() < model->MaxHealth &&
               !std::dynamic_pointer_cast<Models::DummyTargetModel>(model)) {
      // A practice target already hit counts once; the untouched ones come first.
      score += 500.0f;
    }
    if (model == current) score -= StickMargin;
    // No clear shot at it a moment ago: everything else first.
    if (IsBlocked(bot, model)) score += 1000.0f;
    if (score < bestScore) {
      bestScore = score;
      best = model;
    }
  }
  return best;
}

// An enemy arrow in flight that will pass within DodgeReach of the eye in the next DodgeLead
// seconds, followed along its arc (enemy arrows fly without drag). Arrows already struck, and
// those flying away or wide, do not count: ducking for them would only spoil the aim.
bool IncomingArrow(const Engine::Vector3& eye, const std::shared_ptr<Models::PlayerModel>& player) {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) return false;
  const Engine::Vector3 gravity = Engine::Physics::Gravity();
  for (const auto& entry : core->ModelRegistry()) {
    const Models::ArrowModel* arrow = entry->AsArrow();
    if (!arrow || !arrow->IsInUse() || arrow->IsHit() || !arrow->Transform() || arrow->Owner == player)
      continue;
    const Engine::Vector3 at = arrow->Transform()->Position();
    const Engine::Vector3 velocity = arrow->LastVelocity();
    if (glm::dot(eye - at, velocity) <= 0.0f) continue;
    for (float t = 0.0f; t <= DodgeLead; t += 0.02f) {
      const Engine::Vector3 p = at + velocity * t + gravity * (0.5f * t * t);
      if (glm::distance(p, eye) < DodgeReach) return true;
    }
  }
  return false;
}

// The arrow kind for a target: the one that hurts it at all, and against armour (which heavy
// arrows hurt several times over) a heavy one while the quiver keeps a few for what only they can
// break, as a person picks the heavy arrow for a knight in plate.
PoolableType ChooseKind(const Models::DestructibleModel& target, const Models::PlayerModel& player) {
  const PoolableType needed = KindFor(target);
  if (needed != PoolableType::StandartArrow || !target.View()) return needed;
  const float standard = ZoneDamage(target, PoolableType::StandartArrow);
  const float heavy = ZoneDamage(target, PoolableType::HeavyArrow);
  const auto held = player.FindArrow(PoolableTypeName(PoolableType::HeavyArrow));
  if (heavy >= ArmourRatio * standard && held && held->Amount.Value() > HeavyReserve)
    return PoolableType::HeavyArrow;
  return needed;
}

void Subscribe(BotState& bot) {
  bot.Subscriptions.Clear();
  using Game::Core::MessageBus;
  MessageBus::OnEvent<Game::Core::ArrowUsedEvent>()
      .Subscribe([](const Game::Core::ArrowUsedEvent&) { ++Bot().Shots; })
      .AddTo(bot.Subscriptions);
  MessageBus::OnEvent<Game::Core::ArrowHitEvent>()
      .Subscribe([](const Game::Core::ArrowHitEvent& e) {
        if (e.IsHit) ++Bot().Hits;
      })
      .AddTo(bot.Subscriptions);
}

void Press(BotState& bot, Engine::KeyCode key) {
  Engine::InputFeed::Key(key, true);
  bot.Held = key;
}

void PublishCounters(const BotState& bot, const Game::Scenario::Scenario* scenario) {
  Engine::RunStats::Set("shots", bot.Shots);
  Engine::RunStats::Set("hits", bot.Hits);
  Engine::RunStats::Set("dodges", bot.Dodges);
  Engine::RunStats::Set("damage_taken", static_cast<int64_t>(std::lround(bot.DamageTaken)));
  int stars = 0;
  if (scenario && scenario->ScenarioState == Game::Scenario::ScenarioState::Successful) {
    const int level = Game::Scenario::ScenarioHooks::CurrentLevelIndex();
    const Utils::Data::InterlevelData* data = Utils::Data::InterlevelData::Current();
    if (data && level >= 0 && static_cast<size_t>(level) < data->ScoreConfig.ScoreSteps.size()) {
      const std::vector<float>& limits = data->ScoreConfig.ScoreSteps[static_cast<size_t>(level)].Limits;
      stars = Autoplay::StarsFor(scenario->Score.Value(), limits.data(), static_cast<int>(limits.size()));
    }
  }
  Engine::RunStats::Set("stars", stars);
}

// The target's velocity as seen over the last moments (game seconds `dt` since the last frame);
// a new target starts from rest.
Engine::Vector3 Watch(BotState& bot, const std::shared_ptr<Models::DestructibleModel>& target, float dt) {
  const Engine::Vector3 at = target->Transform()->Position();
  const bool same = bot.Watched.lock() == target;
  if (!same || dt <= 0.0f) {
    if (!same) {
      bot.Watched = target;
      bot.WatchedVelocity = Engine::Vector3(0.0f);
    }
    bot.WatchedAt = at;
    return bot.WatchedVelocity;
  }
  const Engine::Vector3 seen = (at - bot.WatchedAt) / dt;
  bot.WatchedAt = at;
  // A jump (a soldier put back at a spawn point, a ragdoll's fall) is no walk.
  if (glm::length(seen) > MaxWalkSpeed) return bot.WatchedVelocity;
  const float blend = 1.0f - std::exp(-dt / WatchSeconds);
  bot.WatchedVelocity += (seen - bot.WatchedVelocity) * blend;
  return bot.WatchedVelocity;
}

// Follows the last arrow shot; where it crosses the target's distance says how far off the aim was.
void Correct(BotState& bot, const std::shared_ptr<Models::PlayerModel>& player) {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!bot.Tracking || !core) return;
  if (!bot.Tracked) {
    // The one just shot is the player's arrow in flight nearest the bow, a few metres out at most
    // (one that struck a soldier at arm's length lies nearer, and would teach the aim nonsense).
    float nearest = 4.0f;
    for (const auto& entry : core->ModelRegistry()) {
      Models::ArrowModel* arrow = entry->AsArrow();
      if (!arrow || !arrow->IsInUse() || arrow->IsHit() || arrow->Owner != player || !arrow->Transform())
        continue;
      const float d = glm::distance(arrow->Transform()->Position(), bot.TrackFrom);
      if (d < nearest) {
        nearest = d;
        bot.Tracked = std::shared_ptr<Models::ArrowModel>(entry, arrow);
      }
    }
    if (bot.Tracked) bot.TrackStart = bot.Tracked->Transform()->Position();
    return;
  }
  if (!bot.Tracked->IsInUse() || !bot.Tracked->Transform()) {
    bot.Tracked.reset();
    bot.Tracking = false;
    return;
  }
  // A struck arrow counts where it struck, not where a falling body carries it afterwards.
  const Engine::Vector3 p =
      bot.Tracked->IsHit() ? bot.Tracked->StrikePosition() : bot.Tracked->Transform()->Position();
  if (p == bot.TrackStart) return; // not launched yet
  const Engine::Vector3 want = bot.TrackAt - bot.TrackFrom, got = p - bot.TrackFrom;
  const float wantFlat = glm::length(Engine::Vector2(want.x, want.z));
  const float gotFlat = glm::length(Engine::Vector2(got.x, got.z));
  if (gotFlat < wantFlat * 0.97f) return;
  // A shot at a few metres says little of the bow's sway: the arrow's tilt and its length are as
  // large as the error there, so the correction learnt at range is kept.
  if (wantFlat < LearnDistance) {
    bot.Tracked.reset();
    bot.Tracking = false;
    return;
  }
  const float headingError = Engine::Mathf::DeltaAngle(std::atan2(want.x, want.z) * Engine::Mathf::Rad2Deg,
                                                       std::atan2(got.x, got.z) * Engine::Mathf::Rad2Deg);
  const float pitchError = std::atan2(p.y - bot.TrackAt.y, std::max(1.0f, wantFlat)) * Engine::Mathf::Rad2Deg;
  bot.HeadingFix = std::clamp(bot.HeadingFix - headingError * 0.7f, -4.0f, 4.0f);
  bot.PitchFix = std::clamp(bot.PitchFix + pitchError * 0.7f, -4.0f, 4.0f);
  bot.Tracked.reset();
  bot.Tracking = false;
}

// The tutorial's lessons that wait for something other than a hit, done as a person reads them off
// the box: a text to read (Enter), an arrow to switch (E), the view to turn far left (the slider
// follows it). True while such a lesson is on.
bool Tutorial(BotState& bot) {
  namespace FE = Game::Scenario::FlowElements;
  for (const auto& ref : bot.Lessons) {
    FE::TutorialFlowElement* lesson = ref.Get();
    if (!lesson || !lesson->IsActive()) continue;
    Engine::GameObject* helper = lesson->_showHelper ? lesson->_helper.Get() : nullptr;
    if (!lesson->_subFlowElement && !helper) {
      if (bot.InfoWait <= 0.0f) {
        Press(bot, Engine::KeyCode::Return);
        bot.InfoWait = 0.3f;
      }
      return true;
    }
    if (helper && helper->GetComponent<UI::TutorialSlider>()) {
      bot.Mouse.x -= MaxMove * 0.5f;
      Engine::InputFeed::MouseMoved(bot.Mouse);
      return true;
    }
    if (dynamic_cast<FE::TutorialArrowSwitch*>(lesson->_subFlowElement.Get())) {
      if (bot.SwitchWait <= 0.0f) {
        Press(bot, Engine::KeyCode::E);
        bot.SwitchWait = 0.5f;
      }
      return true;
    }
  }
  return false;
}

void Play(BotState& bot) {
  auto* aim = Lookup(bot.Aim);
  Engine::Camera* camera = Engine::Camera::Main();
  auto player = Player();
  if (!aim || !camera || !player || player->Health() <= 0.0f) return;
  if (auto* cameras = Lookup(bot.Cameras); cameras && cameras->IsFollowing()) return;
  const float dt = Engine::Time::DeltaTime();
  bot.Wait -= dt;
  bot.SwitchWait -= dt;
  bot.DodgeWait -= dt;
  bot.InfoWait -= dt;
  const Engine::Vector3 eye = camera->GetTransform()->Position();
  // A hit on the player breaks the draw (the view does not move): a person lifts the finger and
  // draws again after a moment's reaction, well inside a swordsman's 1.25 s between blows, so
  // one soldier at arm's length never keeps the player from shooting.
  if (player->Health() < bot.LastHealth) {
    bot.Wait = std::max(bot.Wait, HitReaction);
    bot.DamageTaken += bot.LastHealth - player->Health();
  }
  bot.LastHealth = player->Health();

  Correct(bot, player);
  // A map piece waits for its Next button: click it as a person would.
  if (bot.MouseDown) {
    Engine::InputFeed::MouseButton(0, false);
    bot.MouseDown = false;
    return;
  }
  for (auto* map : UI::MapFlowView::Awakened()) {
    const Engine::GameObject* object = map->GetGameObject();
    if (map->IsBeingDestroyed() || !object->ActiveInHierarchy() || !object->GetScene() ||
        !object->GetScene()->IsRunning())
      continue;
    Engine::Button* next = map->_nextButton.Get();
    if (!next || !next->GetGameObject()->ActiveInHierarchy() || !next->IsInteractable()) continue;
    auto* rect = next->GetGameObject()->GetComponent<Engine::RectTransform>();
    if (!rect) continue;
    bot.Mouse = rect->ScreenRect().center();
    Engine::InputFeed::MouseMoved(bot.Mouse);
    Engine::InputFeed::MouseButton(0, true);
    bot.MouseDown = true;
    return;
  }
  if (Tutorial(bot)) return;
  // Duck under an enemy arrow that will pass close to the head, as a person ducks on seeing the
  // bowman let go.
  if (aim->DodgeEnabled() && bot.DodgeWait <= 0.0f && IncomingArrow(eye, player)) {
    Press(bot, Engine::KeyCode::C);
    bot.DodgeWait = DodgeSeconds;
    ++bot.Dodges;
    return;
  }

  const double now = Engine::Time::GameTime();
  if (bot.Wait > 0.0f && !Alive(bot.Target)) return;
  if (bot.Wait <= 0.0f && !(Alive(bot.Target) && now - bot.PickedAt < HoldSeconds)) {
    // With nothing in sight, a lobbed arrow may still find one behind cover.
    const auto current = bot.Target;
    bot.Target = PickTarget(bot, eye, false, current, *aim);
    if (!bot.Target) bot.Target = PickTarget(bot, eye, true, current, *aim);
    bot.Wait = 0.0f;
    bot.PickedAt = now;
    if (bot.Target != current) bot.AimOffset = Engine::Vector3(0.0f);
    if (!bot.Target) return;
  }
  const PoolableType kind = ChooseKind(*bot.Target, *player);
  const auto arrow = player->CurrentArrow.Value();
  if (arrow && arrow->PoolableType != kind && bot.SwitchWait <= 0.0f &&
      player->FindArrow(PoolableTypeName(kind))) {
    // The arrow switcher's slots follow the kinds' order; try the next slot until the kind is up.
    static int slot = 0;
    slot = (slot + 1) % 3;
    Press(bot, slot == 0   ? Engine::KeyCode::Alpha1
               : slot == 1 ? Engine::KeyCode::Alpha2
                           : Engine::KeyCode::Alpha3);
    bot.SwitchWait = 0.3f;
    return;
  }

  // At arm's length nothing stands between the bow and the soldier but the flight's first
  // metre, which the flight check cannot judge: a person shoots at the chest.
  const bool armsLength = glm::distance(eye, AimPoint(*bot.Target)) < ArmsLength;
  if (armsLength) bot.AimOffset = Engine::Vector3(0.0f);
  Engine::Vector3 point = AimPoint(*bot.Target) + bot.AimOffset;
  if (bot.Mode == Autoplay::Mode::Heads && dynamic_cast<Views::HumanView*>(bot.Target->View()) &&
      glm::distance(eye, point) > Game::Aim::Bow::FollowDistance + 2.0f)
    if (auto* head = bot.Target->View()
                         ->GetGameObject()
                         ->GetComponentInChildren<ViewHelpers::FollowDestructibleElement>())
      point = head->GetTransform()->Position();
  // The arrow's own launch speed and drag, as the bow reports them for the arrow on it: what the
  // preview tube shows and what the arrow really flies with.
  auto* bow = Lookup(bot.BowObject);
  Launch launch;
  if (bow) launch = {bow->LaunchSpeed(), bow->LaunchDrag()};
  // The arrow leaves from the bow's mount, a little off the eye.
  Engine::Transform* mount = bow ? bow->_arrowMountPoint.Get() : nullptr;
  const Engine::Vector3 from = mount ? mount->Position() : eye;
  Shot shot = ShotAt(from, point, launch);
  Engine::Vector3 lead(0.0f);
  if (dynamic_cast<Views::HumanView*>(bot.Target->View())) {
    const Engine::Vector3 velocity = Watch(bot, bot.Target, dt);
    if (glm::length(velocity) > MinLeadSpeed) {
      // Lead a walking soldier by the arrow's flight time (drag slows it: a far shot takes
      // longer than distance over speed) plus the moment before the release; the flight to the
      // lead point is a little longer again, so the time is taken once more from there.
      for (int pass = 0; pass < 2; ++pass) {
        lead = velocity * (shot.Seconds + LeadReaction);
        shot = ShotAt(from, point + lead, launch);
      }
    }
  }
  point += lead;
  // The arrow flies along the camera's forward direction from the mount, not from the eye: the
  // heading is the one from the mount to the point (the bow held to one side is degrees off the
  // eye's line at a swordsman's few metres).
  const Engine::Vector3 flat = point - from;
  bot.Heading = std::atan2(flat.x, flat.z) * Engine::Mathf::Rad2Deg;
  const float elevation = shot.Elevation;
  bot.Pitch = -elevation + bot.PitchFix;
  bot.Heading += bot.HeadingFix;

  const Engine::Vector3 euler = camera->GetTransform()->EulerAngles();
  const float dh = Engine::Mathf::DeltaAngle(euler.y, bot.Heading);
  const float dp = bot.Pitch - Game::Aim::AimController::Fix(euler.x);
  if (std::fabs(dh) < AimTolerance && std::fabs(dp) < AimTolerance) {
    if (aim->IsAiming && aim->AimProgress() >= 1.0f && aim->Cooldown <= 0.0f) {
      // An arrow that would strike a door frame or a wall first is not let go: aim at another
      // part of the target, or at another target for a while. A target chosen again with no clear
      // shot (nothing else is left) gets the arrow anyway.
      const Views::ViewBase* own = player->View();
      if (!armsLength && !IsBlocked(bot, bot.Target) &&
          FollowFlight(from, point, launch, elevation, *bot.Target, own) == Flight::Blocked) {
        if (!FindClearOffset(bot, from, lead, launch, own)) {
          MarkBlocked(bot, bot.Target);
          bot.Target.reset();
        }
        return;
      }
      Press(bot, Engine::KeyCode::Space);
      bot.Wait = 0.35f;
      bot.Tracking = true;
      bot.Tracked.reset();
      bot.TrackFrom = from;
      bot.TrackAt = point;
    }
    return;
  }
  // Desktop look: a pixel of mouse turns the view by DegreesPerPixel x sensitivity.
  const float perPixel = 0.12f;
  bot.Mouse += Engine::Vector2(std::clamp(dh / perPixel, -MaxMove, MaxMove) * 0.5f,
                               std::clamp(-dp / perPixel, -MaxMove, MaxMove) * 0.5f);
  Engine::InputFeed::MouseMoved(bot.Mouse);
}

void Frame() {
  BotState& bot = Bot();
  if (bot.Mode == Autoplay::Mode::Off) return;
  if (bot.Held != Engine::KeyCode::None) {
    Engine::InputFeed::Key(bot.Held, false);
    bot.Held = Engine::KeyCode::None;
  }
  Engine::Scene* scene = Engine::SceneManager::ActiveScene();
  if (scene != bot.Scene) {
    bot.Scene = scene;
    bot.Target.reset();
    bot.Blocked.clear();
    bot.AimOffset = Engine::Vector3(0.0f);
    bot.Tracked.reset();
    bot.Tracking = false;
    bot.HeadingFix = bot.PitchFix = 0.0f;
    bot.EndedAt = -1.0;
    bot.Lessons.clear();
    for (auto* lesson : Engine::FindObjectsOfType<Game::Scenario::FlowElements::TutorialFlowElement>())
      bot.Lessons.emplace_back(lesson);
    bot.Spared.clear();
    for (const auto* fail :
         Engine::FindObjectsOfType<Game::Scenario::StateElements::DestructionFailElement>())
      if (const Game::Core::ModelAuthoring* marker = fail->_authoring.Get())
        bot.Spared.push_back(marker->GetTransform()->Position());
    Subscribe(bot);
  }
  auto* scenario = Lookup(bot.ScenarioObject);
  PublishCounters(bot, scenario);
  if (scenario && scenario->ScenarioState != Game::Scenario::ScenarioState::InProgress) {
    const double now = Engine::Time::UnscaledTime();
    if (bot.EndedAt < 0.0) bot.EndedAt = now;
    // The frame steps add up in single precision: a hair short of the delay counts as there.
    if (now - bot.EndedAt >= EndDelay - 1e-4) Engine::Application::Quit();
    return;
  }
  if (bot.Mode == Autoplay::Mode::Play || bot.Mode == Autoplay::Mode::Heads) Play(bot);
}

} // namespace

void Autoplay::Install(Mode mode) {
  Bot().Mode = mode;
  static bool installed = false;
  if (installed || mode == Mode::Off) return;
  installed = true;
  // Before the input phase reads the devices (order 0), like a device's own events.
  Engine::Application::RegisterSystem(Engine::FramePhase::Input, -50, &Frame);
}

Autoplay::Mode Autoplay::CurrentMode() { return Bot().Mode; }

Autoplay::Mode Autoplay::ModeFromName(const std::string& name) {
  if (name == "play") return Mode::Play;
  if (name == "idle") return Mode::Idle;
  if (name == "heads") return Mode::Heads;
  return Mode::Off;
}

int Autoplay::StarsFor(float score, const float* limits, int count) {
  int stars = 0;
  for (int i = 0; i < count && i < 3; ++i)
    if (score >= limits[i]) stars = i + 1;
  return stars;
}

} // namespace Game::Campaign
