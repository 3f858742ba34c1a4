#pragma once
// The managers the game manager creates at start, in this order, each one
// instance that lives as long as the game manager. This table is the one
// place that lists them.
//
// Most of these managers belong to layers above this one. Each binds its
// factory to its slot (BindManager) before the game manager starts; the
// game's start-up code does that once for all of them. A manager that is an
// engine behaviour is bound with BindNodeManager instead and added to the
// game manager's own node. A slot that has nothing bound yet is skipped with
// a log line: the manager is simply not there.
// A manager that the rest of the game calls through the game manager also
// fills its link (ManagerListLinks.h): in its constructor when the start-up
// itself needs it (analytics: the version event is sent during start-up),
// at the latest in its Start.
#include <functional>
#include <memory>
#include <string_view>

class Node;

// A manager owned by the game manager. It sees every frame and the
// application's background notice; everything else is its own.
class GameManagerComponent {
 public:
  virtual ~GameManagerComponent() = default;
  // Once, on the game manager's first frame: every manager of the table
  // exists and the profile, decks and castle are loaded.
  virtual void Start() {}
  // Every frame: the game's (scaled) frame time and the real one.
  virtual void Update(float deltaTime, float unscaledDeltaTime) {
    (void)deltaTime;
    (void)unscaledDeltaTime;
  }
  // The application goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool paused) { (void)paused; }
};

enum class ManagerSlot : int {
  Tween,
  Localisation,
  Asset,
  Sound,
  Particle,
  Time,
  DailyReset,
  PlayServicesAndAds,
  Purchase,
  GameEvent,
  Analytics,
  Notification,
  Stage,
  Quest,
  Social,
};

struct ManagerSlotInfo {
  ManagerSlot slot;
  const char* className;  // the manager's class
  const char* folder;     // where it is built
};

// The start-up order.
inline constexpr ManagerSlotInfo kManagerStartOrder[] = {
    {ManagerSlot::Tween, "TweenManager", "ui"},
    {ManagerSlot::Localisation, "LanguageManager", "ui"},
    {ManagerSlot::Asset, "AssetManager", "services"},
    {ManagerSlot::Sound, "SoundManager", "services"},
    {ManagerSlot::Particle, "ParticleManager", "services"},
    {ManagerSlot::Time, "TimeManager", "profile"},
    {ManagerSlot::DailyReset, "DataDailyManager", "profile"},
    {ManagerSlot::PlayServicesAndAds, "GoogleManager", "services"},
    {ManagerSlot::Purchase, "PurchaseManager", "shop"},
    {ManagerSlot::GameEvent, "GameEventManager", "liveops"},
    {ManagerSlot::Analytics, "AnalyticManager", "services"},
    {ManagerSlot::Notification, "NotificationManager", "services"},
    {ManagerSlot::Stage, "StageManager", "campaign"},
    {ManagerSlot::Quest, "QuestManager", "liveops"},
    {ManagerSlot::Social, "FacebookManager", "services"},
};

using ManagerFactory = std::function<std::unique_ptr<GameManagerComponent>()>;
// Adds the manager (a behaviour) to the game manager's node.
using NodeManagerInstaller = std::function<void(Node& managerNode)>;

// Binds (or, with an empty function, unbinds) what creates a slot's manager.
// A slot holds one or the other; binding one clears the other.
void BindManager(ManagerSlot slot, ManagerFactory factory);
void BindNodeManager(ManagerSlot slot, NodeManagerInstaller installer);
// What is bound to a slot; empty when nothing is. Bound from the start:
// the tween engine and localisation (ui) and this folder's TimeManager and
// DataDailyManager.
const ManagerFactory& GetManagerFactory(ManagerSlot slot);
const NodeManagerInstaller& GetNodeManagerInstaller(ManagerSlot slot);
// Every binding back to the start.
void ResetManagerBindings();
const ManagerSlotInfo& GetManagerSlotInfo(ManagerSlot slot);

// The manager that keeps the game clock. It has no behaviour of its own:
// the clock is Misc's.
class TimeManager : public GameManagerComponent {
 public:
  TimeManager();
  ~TimeManager() override;
  static thread_local TimeManager* sharedTimeManager;
};
