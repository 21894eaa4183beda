#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/ExceptionText.h"
#include "engine/core/Log.h"
#include "engine/platform/NullNotificationService.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneSerializer.h"
#include "engine/store/MemoryKeyValueStore.h"

namespace engine {
namespace {

void Keep(std::exception_ptr& failure) {
    if (!failure) failure = std::current_exception();
}

// "Interface/Window/Button": where an object is, for messages.
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

Engine::Engine(EngineServices services)
    : _store(std::move(services.store)),
      _resources(std::move(services.resources)),
      _clock(std::move(services.clock)),
      _locale(std::move(services.locale)),
      _random(services.seed) {
    _session.Enter();  // the components of the first scene load find their session live
    if (!_store) _store = std::make_unique<MemoryKeyValueStore>();
    if (!_resources) _resources = std::make_unique<ResourceStore>(ResourceStore::DefaultRoot());
    if (!_clock) _clock = std::make_unique<SystemClock>();
    _routines = std::make_unique<RoutineScheduler>(_time);
    _scene = std::make_unique<Scene>(*this, "");
    _scene->GoLive();
    _persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    _persistent->GoLive();
}

Engine::~Engine() {
    _session.MakeCurrent();  // the components' destructors still reach this engine's session
    Abandon();
    _routines.reset();
}

void Engine::Abandon() {
    if (_quit) return;
    _session.MakeCurrent();
    _quit = true;
    // Both scenes come down whatever their hooks do; a failing hook can only be reported.
    for (Scene* scene : {_scene.get(), _persistent.get()}) {
        try {
            scene->Unload();
        } catch (...) {
            Log::Error("A component failed while the game shut down: " + ExceptionText(std::current_exception()));
        }
    }
}

VirtualClock& Engine::UseVirtualClock() {
    if (auto* v = dynamic_cast<VirtualClock*>(_clock.get())) return *v;
    auto clock = std::make_unique<VirtualClock>(_clock->UtcNow(), _clock->UtcOffset());
    VirtualClock& ref = *clock;
    _clock = std::move(clock);
    return ref;
}

NotificationService& Engine::notifications() {
    static NullNotificationService none;
    return _notifications ? *_notifications : none;
}

void Engine::setNotifications(std::unique_ptr<NotificationService> service) { _notifications = std::move(service); }

// ---- components -------------------------------------------------------------------------

void Engine::EnableComponent(Component& c) {
    c._enableCalled = true;
    const ComponentType* type = c._type;  // unregistered types may have any hook
    const bool listed[hookListCount] = {true, !type || type->fixedUpdate, !type || type->update,
                                        !type || type->lateUpdate};
    for (int list = 0; list < hookListCount; ++list) {
        if (!listed[list]) continue;
        c._behaviourIndex[list] = static_cast<int>(_behaviours[list].size());
        _behaviours[list].push_back(&c);
    }
    if (!c._started) _startQueue.push_back(&c);
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    c._enableCalled = false;
    for (int list = 0; list < hookListCount; ++list) {
        int& index = c._behaviourIndex[list];
        if (index < 0) continue;
        _behaviours[list][static_cast<std::size_t>(index)] = nullptr;
        index = -1;
        _behaviourHoles = true;
    }
    c.OnDisable();
}

void Engine::RunPendingStarts() {
    while (!_startQueue.empty()) {
        std::vector<Component*> batch;
        batch.swap(_startQueue);
        for (Component* c : batch) {
            if (!c || c->_started || !c->_enableCalled) continue;
            c->_started = true;
            _hookOwner = c;
            c->Start();
        }
    }
}

template <class F>
void Engine::ForEachBehaviour(HookList walked, F&& f) {
    // Counted down however the walk ends: a hook that throws must not leave the list unpacked.
    struct Walk {
        Engine& engine;
        explicit Walk(Engine& e) : engine(e) { ++engine._iterating; }
        ~Walk() {
            if (--engine._iterating == 0 && engine._behaviourHoles) {
                for (int list = 0; list < hookListCount; ++list) {
                    auto& listed = engine._behaviours[list];
                    std::erase(listed, nullptr);
                    for (std::size_t i = 0; i < listed.size(); ++i)
                        listed[i]->_behaviourIndex[list] = static_cast<int>(i);
                }
                engine._behaviourHoles = false;
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    } walk(*this);
    const auto& listed = _behaviours[walked];
    const std::size_t count = listed.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = listed[i];
        if (c && c->_started) {
            _hookOwner = c;
            f(*c);
        }
    }
    _hookOwner = nullptr;
}

const Component* Engine::currentEventSystem() const {
    // Usually there is one; several are put in scene order only when asked.
    const Component* current = nullptr;
    for (const Component* e : _eventSystems)
        if (!current || InSceneOrder(e->gameObject(), current->gameObject())) current = e;
    return current;
}

bool Engine::InSceneOrder(const GameObject& a, const GameObject& b) const {
    if (&a == &b) return false;
    // The chains of positions from each root down: the first difference decides, and an
    // ancestor comes before what is inside it.
    const auto path = [](const GameObject& o) {
        std::vector<std::size_t> indices;
        for (const GameObject* p = &o; p; p = p->parent()) indices.push_back(p->siblingIndex());
        std::reverse(indices.begin(), indices.end());
        return indices;
    };
    const auto rank = [&](const GameObject& o) {
        return o.scene() == _scene.get() ? 0 : o.scene() == _persistent.get() ? 1 : 2;
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return path(a) < path(b);
}

// ---- objects ----------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    _session.MakeCurrent();
    if (parent) return parent->CreateChild(std::move(name));
    return _scene->CreateRoot(std::move(name));
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    _session.MakeCurrent();
    HookScope hooks(*this);
    auto copy = SceneSerializer::Copy(*this, original);
    if (parent) return parent->AddChild(std::move(copy));
    return _scene->AdoptRoot(std::move(copy));
}

GameObject& Engine::InstantiateResource(const std::string& path, GameObject* parent) {
    _session.MakeCurrent();
    HookScope hooks(*this);
    const nlohmann::json& doc = _resources->LoadJson(path);
    if (!doc.is_object() || !doc.contains("objects"))
        throw SerializationError(path + ": a template is an object with an 'objects' list");
    auto roots = SceneSerializer::ReadObjects(*this, doc["objects"], path);
    if (roots.size() != 1) throw SerializationError(path + ": a template has exactly one root object");
    if (parent) return parent->AddChild(std::move(roots.front()));
    return _scene->AdoptRoot(std::move(roots.front()));
}

void Engine::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    _session.MakeCurrent();
    object._destroyPending = true;
    _destroyObjects.push_back(&object);
    if (!inFrame() && _hookDepth == 0) FlushDestroyed();
}

void Engine::Destroy(Component& component) {
    if (component._destroyed) return;
    _session.MakeCurrent();
    component._destroyed = true;
    _destroyComponents.push_back(&component);
    if (!inFrame() && _hookDepth == 0) FlushDestroyed();
}

// The same walk as GameObject::Deactivate, but it goes on past a throwing OnDisable and also
// reaches components a failed switch-off left enabled below an inactive object.
void Engine::SwitchOffForDestroy(GameObject& object, std::exception_ptr& failure) {
    object._activeInHierarchy = false;
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        try {
            if (c._enableCalled) DisableComponent(c);  // leaves the update list before OnDisable runs
        } catch (...) {
            Keep(failure);
        }
        _routines->StopAll(&c);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) SwitchOffForDestroy(*object._children[i], failure);
}

void Engine::CallDestroyHooks(GameObject& object, std::exception_ptr& failure) {
    SwitchOffForDestroy(object, failure);
    CallOnDestroy(object, failure);
}

void Engine::CallOnDestroy(GameObject& object, std::exception_ptr& failure) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        _routines->StopAll(&c);
        std::erase(_startQueue, &c);
        if (c._awoken) {
            c._awoken = false;
            try {
                c.OnDestroy();
            } catch (...) {
                Keep(failure);
            }
            _routines->StopAll(&c);  // a routine its OnDestroy started would outlive it
        }
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) CallOnDestroy(*object._children[i], failure);
}

void Engine::DestroyNow(GameObject& object) {
    object._destroyPending = true;
    std::exception_ptr failure;
    CallDestroyHooks(object, failure);
    NoteLayoutChange();
    if (GameObject* parent = object._parent) {
        std::erase_if(parent->_children, [&](const auto& c) { return c.get() == &object; });
    } else if (object._scene) {
        object._scene->ReleaseRoot(object);  // the returned owner frees it here
    }
    if (failure) std::rethrow_exception(failure);
}

void Engine::DestroyNow(Component& c) {
    std::exception_ptr failure;
    try {
        if (c._enableCalled) DisableComponent(c);
    } catch (...) {
        Keep(failure);
    }
    _routines->StopAll(&c);
    std::erase(_startQueue, &c);
    if (c._awoken) {
        c._awoken = false;
        try {
            c.OnDestroy();
        } catch (...) {
            Keep(failure);
        }
        _routines->StopAll(&c);
    }
    auto& list = c._gameObject->_components;
    NoteLayoutChange();
    std::erase_if(list, [&](const auto& owned) { return owned.get() == &c; });
    if (failure) std::rethrow_exception(failure);
}

void Engine::FlushDestroyed() {
    // Hooks run by destruction may destroy more; those join this flush.
    if (_flushing) return;
    _flushing = true;
    ++_hookDepth;
    // Everything queued goes even when a hook throws; the first exception follows afterwards.
    std::exception_ptr failure;
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (Component* c : components) {
            try {
                DestroyNow(*c);
            } catch (...) {
                Keep(failure);
            }
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        // An object inside another one that goes too is freed with it.
        for (GameObject* o : objects) {
            bool insideAnother = false;
            for (GameObject* p = o->_parent; p && !insideAnother; p = p->_parent)
                insideAnother = std::find(objects.begin(), objects.end(), p) != objects.end();
            if (insideAnother) continue;
            try {
                DestroyNow(*o);
            } catch (...) {
                Keep(failure);
            }
        }
    }
    --_hookDepth;
    _flushing = false;
    if (failure) std::rethrow_exception(failure);
}

void Engine::FlushDestroyedFromScope() noexcept {
    try {
        FlushDestroyed();
    } catch (...) {
        Log::Error("A component failed while it was destroyed: " + ExceptionText(std::current_exception()));
    }
}

void Engine::ForgetPendingDestroysIn(const Scene& scene) {
    std::erase_if(_destroyObjects, [&](GameObject* o) { return o->_scene == &scene; });
    std::erase_if(_destroyComponents, [&](Component* c) { return c->_gameObject->_scene == &scene; });
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object._scene == _persistent.get()) return;
    // The object is kept with its children but without its parents: keeping its whole root
    // would carry the rest of the old scene into the next one (a level's input handler with
    // the camera of the unloaded level, its windows, its music).
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = object._parent) {
        const Vec3 world = object.position();
        auto& siblings = parent->_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == &object) {
                owned = std::move(*it);
                siblings.erase(it);
                NoteLayoutChange();
                break;
            }
        object._transform.localPosition = world;  // where it was; the parents' turn and scale are left behind
    } else if (object._scene) {
        owned = object._scene->ReleaseRoot(object);
    }
    if (owned) _persistent->AdoptRoot(std::move(owned));
}

// ---- scenes -----------------------------------------------------------------------------

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name) {
    const std::string path = "scenes/" + name;
    const nlohmann::json& doc = [&]() -> const nlohmann::json& {
        try {
            return _resources->LoadJson(path);
        } catch (const std::exception& e) {
            throw SerializationError(std::string("scene '") + name + "': " + e.what());
        }
    }();
    auto scene = std::make_unique<Scene>(*this, name);
    SceneSerializer::Read(*this, *scene, doc, _resources->Resolve(path, ".json").string());
    return scene;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> scene) {
    HookScope hooks(*this);
    std::vector<const GameObject*> persistentBefore;
    for (const auto& root : _persistent->roots()) persistentBefore.push_back(root.get());
    // The old scene comes down whole even when one of its hooks throws (Unload sees to that);
    // the new one then does not go live, as it would start next to a half-finished teardown.
    std::exception_ptr failure;
    try {
        _scene->Unload();
    } catch (...) {
        Keep(failure);
    }
    _scene = std::move(scene);
    ++_sceneChanges;
    if (!failure) {
        try {
            _scene->GoLive();
            sceneLoaded.Invoke(_scene->name());
        } catch (...) {
            Keep(failure);
        }
    }
    if (!failure) return;
    DiscardFailedScene(persistentBefore);
    std::rethrow_exception(failure);
}

void Engine::DiscardFailedScene(const std::vector<const GameObject*>& persistentBefore) {
    // Objects the failed scene's hooks kept across loads go with it, so none of it runs on
    // half set up into the next scene.
    std::vector<GameObject*> moved;
    for (const auto& root : _persistent->roots())
        if (std::find(persistentBefore.begin(), persistentBefore.end(), root.get()) == persistentBefore.end())
            moved.push_back(root.get());
    for (GameObject* root : moved)
        if (auto owned = _persistent->ReleaseRoot(*root)) _scene->AdoptRoot(std::move(owned));
    try {
        _scene->Unload();
    } catch (const std::exception& e) {
        // Its components were set up halfway: their teardown may fail too, and is only reported.
        Log::Error("Scene '" + _scene->name() + "' failed again while it was brought down: " + e.what());
    }
    _scene = std::make_unique<Scene>(*this, "");
    ++_sceneChanges;
    _scene->GoLive();
}

void Engine::LoadScene(const std::string& name) {
    _session.MakeCurrent();
    if (inFrame()) {
        _loads.push_back(PendingLoad{name, nullptr, nullptr, std::nullopt, {}});
        return;
    }
    ReplaceScene(BuildScene(name));
}

std::unique_ptr<Scene> Engine::BuildSceneFromJson(const std::string& name, const std::string& json,
                                                  const std::string& fileForMessages) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {  // out_of_range too: a number such as 1e400
        throw SerializationError(fileForMessages + ": invalid JSON: " + e.what());
    }
    auto scene = std::make_unique<Scene>(*this, name);
    SceneSerializer::Read(*this, *scene, doc, fileForMessages);
    return scene;
}

std::unique_ptr<Scene> Engine::BuildScene(const PendingLoad& load) {
    return load.json ? BuildSceneFromJson(load.name, *load.json, load.fileForMessages) : BuildScene(load.name);
}

void Engine::LoadSceneFromJson(const std::string& name, const std::string& json, const std::string& fileForMessages) {
    _session.MakeCurrent();
    ReplaceScene(BuildSceneFromJson(name, json, fileForMessages));
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _loads.push_back(PendingLoad{name, op, nullptr, std::nullopt, {}});
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsyncFromJson(const std::string& name, std::string json,
                                                               std::string fileForMessages) {
    auto op = std::make_shared<AsyncOperation>();
    _loads.push_back(PendingLoad{name, op, nullptr, std::move(json), std::move(fileForMessages)});
    return op;
}

// A plain load happens at the end of the frame that asked for it. An asynchronous one
// reads and builds the scene at the end of one frame (progress 0.9) and replaces the
// current scene at the end of the next, so its progress can be shown in between.
void Engine::ProcessSceneLoads() {
    if (_loads.empty()) return;
    if (_loads.front().operation && !_loads.front().built) {
        try {
            auto built = BuildScene(_loads.front());
            _loads.front().built = std::move(built);
            _loads.front().operation->_progress = 0.9f;
        } catch (const std::exception& e) {
            const PendingLoad failed = std::move(_loads.front());
            _loads.erase(_loads.begin());
            FailLoad(failed, e.what());
        }
        return;
    }
    // Out of the queue before the scene goes live: its hooks may queue loads of their own.
    PendingLoad load = std::move(_loads.front());
    _loads.erase(_loads.begin());
    try {
        ReplaceScene(load.built ? std::move(load.built) : BuildScene(load));
    } catch (const std::exception& e) {
        FailLoad(load, e.what());
        return;
    }
    if (load.operation) {
        load.operation->_progress = 1.0f;
        load.operation->_done = true;
    }
}

void Engine::FailLoad(const PendingLoad& load, const std::string& reason) {
    Log::Error("Scene '" + load.name + "' could not be loaded: " + reason);
    if (!load.operation) return;
    load.operation->_error = reason;
    load.operation->_done = true;
}

// ---- loop -------------------------------------------------------------------------------

void Engine::Tick(float frameSeconds) {
    if (_quit) return;
    _session.MakeCurrent();
    _time._frameRunning = true;
    try {
        TickPhases(frameSeconds);
    } catch (...) {
        // Out of the frame, so what runs next (the teardown) is not deferred to a frame's end.
        const std::string where = DescribeFailedFrame();
        const std::string reason = ExceptionText(std::current_exception());
        _time._frameRunning = false;
        _time._inFixedStep = false;
        _phase = nullptr;
        _hookOwner = nullptr;
        throw FrameError(where, reason);
    }
    _phase = nullptr;
    _time._frameRunning = false;
}

std::string Engine::DescribeFailedFrame() const {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", _time.time());
    std::string where = "Frame " + std::to_string(_time.frameCount() + 1) + " (" + time +
                        " s of game time) of scene '" + _scene->name() + "'";
    if (_phase) where += std::string(", in ") + _phase;
    if (_hookOwner && _hookOwner->_gameObject)
        where += " of '" + PathOf(*_hookOwner->_gameObject) + "' (" +
                 (_hookOwner->typeName().empty() ? std::string("unregistered") : _hookOwner->typeName()) + ")";
    return where;
}

void Engine::TickPhases(float frameSeconds) {
    _phase = "Start";
    _time._deltaTime = std::min(frameSeconds, _time._maximumDeltaTime);
    _time._unscaledTime += frameSeconds;
    RunPendingStarts();
    _hookOwner = nullptr;

    _time._accumulator += _time._deltaTime;
    const double step = _time._fixedDeltaTime;
    while (_time._accumulator + 1e-9 >= step) {
        _time._accumulator -= step;
        _time._inFixedStep = true;
        _time._fixedTime += step;
        ++_time._fixedStepCount;
        _phase = "FixedUpdate";
        ForEachBehaviour(fixedUpdateHooks, [](Component& c) { c.FixedUpdate(); });
        _time._inFixedStep = false;
        _phase = "Start";
        RunPendingStarts();
        _hookOwner = nullptr;
    }

    _time._time += _time._deltaTime;
    _phase = "Update";
    ForEachBehaviour(updateHooks, [](Component& c) { c.Update(); });
    _phase = "routines";
    _routines->Tick();
    _phase = "LateUpdate";
    ForEachBehaviour(lateUpdateHooks, [](Component& c) { c.LateUpdate(); });
    _phase = "rendering";
    if (onRender) onRender();

    _phase = "the destruction of objects";
    FlushDestroyed();
    _phase = "a scene load";
    ProcessSceneLoads();
    _input.EndFrame();
    ++_time._frameCount;
}

void Engine::RunFor(double seconds, float frameSeconds) {
    const double end = _time.time() + seconds - 1e-9;
    while (_time.time() < end && !_quitRequested) Tick(frameSeconds);
}

void Engine::ReportFatalError(std::string reason) {
    if (_fatalError.empty()) _fatalError = std::move(reason);
}

void Engine::SetApplicationPaused(bool paused) {
    _session.MakeCurrent();
    ForEachBehaviour(allHooks, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (_quit) return;
    _session.MakeCurrent();
    HookScope hooks(*this);
    ForEachBehaviour(allHooks, [](Component& c) { c.OnApplicationQuit(); });
    Abandon();
}

}  // namespace engine
