#pragma once
// One running game: the scenes and their objects, the frame loop with its fixed steps,
// routines, and the platform services every component reaches through `engine()`.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/DeviceLocale.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Session.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceStore.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentIndex.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

// Progress of an asynchronous scene load, polled once per frame.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // Empty on success; the reason when the scene could not be loaded.
    const std::string& error() const { return _error; }

private:
    friend class Engine;
    float _progress = 0.0f;
    bool _done = false;
    std::string _error;
};

// An exception that left a frame. what() says where: the frame, the game time, the active scene,
// the phase of the frame and, when a component's hook threw, its object and type; then the
// reason. The engine is left out of the frame, so it can still be torn down.
class FrameError : public std::runtime_error {
public:
    FrameError(const std::string& where, std::string reason)
        : std::runtime_error(where + ": " + reason), _reason(std::move(reason)) {}
    // The thrown exception's own message.
    const std::string& reason() const { return _reason; }

private:
    std::string _reason;
};

struct EngineServices {
    std::unique_ptr<KeyValueStore> store;      // default: in memory
    std::unique_ptr<ResourceStore> resources;  // default: the game's assets folder
    std::unique_ptr<DeviceClock> clock;        // default: the system clock
    DeviceLocale locale = DeviceLocale::FromEnvironment();
    std::uint64_t seed = 0x5eed;
};

class Graphics;
class Audio;
class StoreBackups;
class PurchaseService;
class NotificationService;

class Engine {
public:
    explicit Engine(EngineServices services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    DeviceClock& clock() { return *_clock; }
    // Tests and the simulator move this clock; it replaces the system clock.
    VirtualClock& UseVirtualClock();
    KeyValueStore& store() { return *_store; }
    ResourceStore& resources() { return *_resources; }
    RandomSource& random() { return _random; }
    DeviceLocale& locale() { return _locale; }
    RoutineScheduler& routines() { return *_routines; }
    Input& input() { return _input; }
    // What the game keeps for this engine (engine/core/Session.h). The engine makes it the live
    // session when it is constructed and whenever it is driven: a frame, a scene load, making,
    // copying or destroying objects, pausing, quitting and its destruction.
    Session& session() { return _session; }
    void MakeCurrent() { _session.MakeCurrent(); }
    // Drawing services, or null when nothing is drawn (headless runs).
    Graphics* graphics() const { return _graphics; }
    void setGraphics(Graphics* graphics) { _graphics = graphics; }
    // Sound output and clips, or null when the run has no sound at all.
    const Audio* audio() const { return _audio; }
    void setAudio(const Audio* audio) { _audio = audio; }
    // The saved game's backups, or null when the store has none (tests, tools).
    StoreBackups* backups() const { return _backups; }
    void setBackups(StoreBackups* backups) { _backups = backups; }
    // The platform's in-app purchase service, or null when the game sells nothing (tests, tools).
    PurchaseService* purchases() const { return _purchases; }
    void setPurchases(PurchaseService* purchases) { _purchases = purchases; }
    // The device's local reminders: one that creates none unless a platform's is set (the
    // windowed loop sets the desktop's). Kept until the engine goes.
    NotificationService& notifications();
    void setNotifications(std::unique_ptr<NotificationService> service);

    // Scenes. Loading replaces the current scene; objects marked to survive are kept.
    Scene& activeScene() { return *_scene; }
    Scene& persistentScene() { return *_persistent; }
    // Loads now when called outside a frame, else at the end of the current frame.
    // Throws SerializationError outside a frame when the scene cannot be read.
    //
    // A load that fails is logged once with the scene's name and the reason, and an
    // asynchronous one ends with that error. When the scene fails while it goes live (a hook of
    // one of its components throws, after the old scene was unloaded), what of it came up is
    // brought down again, with the objects it moved to the persistent scene, and the active
    // scene is left empty (named ""): the engine runs on, showing nothing but what persists.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // As LoadSceneAsync, for a scene whose file text is already read (a scene of a content
    // bundle); `fileForMessages` names it in errors.
    std::shared_ptr<AsyncOperation> LoadSceneAsyncFromJson(const std::string& name, std::string json,
                                                           std::string fileForMessages);
    // Builds a scene from JSON text already read (tests, tools).
    void LoadSceneFromJson(const std::string& name, const std::string& json, const std::string& fileForMessages);
    Event<const std::string&> sceneLoaded;
    // Counts the scenes that became the active one (failed loads included): what was found in
    // the active scene is to be looked up again once this changes.
    std::uint64_t sceneChanges() const { return _sceneChanges; }
    void DontDestroyOnLoad(GameObject& object);

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies `original` under `parent` (null: a root of the active scene). References
    // inside the copied subtree point at the copies; others are kept.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Creates an object from a template file among the resources ("VRManager").
    GameObject& InstantiateResource(const std::string& path, GameObject* parent = nullptr);
    // Destroying is deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Components of a type in the active scene, then the persistent one, in scene order (objects
    // depth first); those on inactive objects only on request. They come from the engine's lists
    // per class, so the cost follows the components of that type, not the size of the scenes.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return _componentIndex.FindFirst<T>(*_scene, *_persistent, includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return _componentIndex.FindAll<T>(*_scene, *_persistent, includeInactive);
    }

    // The event system that routes the pointer: of the enabled ones, the first in scene order
    // (the active scene, then the persistent one, depth first). Kept as they are switched on and
    // off, so routing does not search the scenes every frame.
    const Component* currentEventSystem() const;
    // Whether `a` comes before `b` in scene order.
    bool InSceneOrder(const GameObject& a, const GameObject& b) const;

    // The loop. One frame: pending Starts, the fixed steps the frame's time covers, Update,
    // routines, LateUpdate, the frame's render hook, deferred destruction and scene loads.
    // An exception from any of them ends the frame there and leaves as a FrameError; the
    // engine is then fit only to be destroyed (what the failed action left is not repaired).
    void Tick(float frameSeconds);
    // Runs frames of `frameSeconds` until `seconds` of game time have passed.
    void RunFor(double seconds, float frameSeconds);
    // The frame flag lives in Time, which routines read to place their frame waits.
    bool inFrame() const { return _time._frameRunning; }
    std::function<void()> onRender;

    void SetApplicationPaused(bool paused);
    // Calls OnApplicationQuit everywhere, then destroys every object.
    void Quit();
    // Destroys every object without OnApplicationQuit, for a run stopped by an error: its
    // components are not asked to save what the failed action left. Failing hooks are logged.
    void Abandon();
    bool quitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    // A fault the game cannot play on from (its restaurant did not load), reported by the
    // component that met it, which also shows it to the player. The program reads it after
    // each frame: a run without a window stops with an error, a window keeps showing it. The
    // first report is kept.
    void ReportFatalError(std::string reason);
    const std::string& fatalError() const { return _fatalError; }

    int NextInstanceId() { return _nextInstanceId++; }

    // Lifecycle hooks may destroy objects. Outside a frame an object destroyed from inside a
    // hook goes when the outermost hook-calling operation returns, never while the engine is
    // still walking the objects that run those hooks.
    class HookScope {
    public:
        explicit HookScope(Engine& engine) : _engine(engine) { ++_engine._hookDepth; }
        ~HookScope() {
            if (--_engine._hookDepth == 0 && !_engine.inFrame()) _engine.FlushDestroyedFromScope();
        }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

    private:
        Engine& _engine;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class EventSystem;

    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunPendingStarts();
    // The enabled components in the order they were enabled: all of them (pause, quit), and per
    // frame hook those whose type has one. A component disabled meanwhile leaves a hole that is
    // closed once no walk is under way.
    enum HookList { allHooks, fixedUpdateHooks, updateHooks, lateUpdateHooks, hookListCount };
    template <class F>
    void ForEachBehaviour(HookList list, F&& f);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    // OnDisable through the subtree, then OnDestroy. Every hook runs even when one throws, so
    // nothing of what goes is left enabled, awake or with routines; the first exception is kept
    // in `failure` for the caller to rethrow once the objects are gone.
    void CallDestroyHooks(GameObject& object, std::exception_ptr& failure);
    void SwitchOffForDestroy(GameObject& object, std::exception_ptr& failure);
    void CallOnDestroy(GameObject& object, std::exception_ptr& failure);
    void FlushDestroyed();
    // For a HookScope ending: a destructor cannot pass a failing hook on, so it is logged.
    void FlushDestroyedFromScope() noexcept;
    // Drops queued destructions of objects that a scene unload frees anyway.
    void ForgetPendingDestroysIn(const Scene& scene);
    void ProcessSceneLoads();
    std::unique_ptr<Scene> BuildScene(const std::string& name);
    struct PendingLoad;
    std::unique_ptr<Scene> BuildScene(const PendingLoad& load);
    std::unique_ptr<Scene> BuildSceneFromJson(const std::string& name, const std::string& json,
                                              const std::string& fileForMessages);
    void ReplaceScene(std::unique_ptr<Scene> scene);
    // Brings down the active scene that failed to go live, and the roots it moved to the
    // persistent scene (those not in `persistentBefore`); leaves an empty active scene.
    void DiscardFailedScene(const std::vector<const GameObject*>& persistentBefore);
    void FailLoad(const PendingLoad& load, const std::string& reason);
    void TickPhases(float frameSeconds);
    std::string DescribeFailedFrame() const;

    // First, so it is dropped last: components refer to what is kept there until they are gone.
    Session _session;
    Time _time;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<ResourceStore> _resources;
    std::unique_ptr<DeviceClock> _clock;
    DeviceLocale _locale;
    RandomSource _random;
    std::unique_ptr<RoutineScheduler> _routines;
    Input _input;
    Graphics* _graphics = nullptr;
    const Audio* _audio = nullptr;
    StoreBackups* _backups = nullptr;
    PurchaseService* _purchases = nullptr;
    std::unique_ptr<NotificationService> _notifications;  // goes before the store it saves to
    // Before the scenes, so it outlives every component that leaves it when freed.
    mutable ComponentIndex _componentIndex;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<Scene> _persistent;

    std::vector<Component*> _behaviours[hookListCount];
    bool _behaviourHoles = false;
    int _iterating = 0;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _eventSystems;  // the enabled ones, in the order they were enabled
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;

    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        std::unique_ptr<Scene> built;
        std::optional<std::string> json;  // the scene's text when it does not come from the assets
        std::string fileForMessages;
    };
    std::vector<PendingLoad> _loads;

    // Where the frame is, for the message of a FrameError: the phase, and the component whose
    // hook runs during the per-component phases.
    const char* _phase = nullptr;
    const Component* _hookOwner = nullptr;

    int _hookDepth = 0;
    bool _flushing = false;
    bool _quitRequested = false;
    std::string _fatalError;
    bool _quit = false;
    int _nextInstanceId = 1;
    std::uint64_t _sceneChanges = 0;
};

}  // namespace engine
