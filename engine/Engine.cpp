#include "engine/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneSerializer.h"
#include "engine/store/MemoryKeyValueStore.h"

namespace engine {

Engine::Engine(EngineServices services)
    : _store(std::move(services.store)),
      _resources(std::move(services.resources)),
      _clock(std::move(services.clock)),
      _locale(std::move(services.locale)),
      _random(services.seed) {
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
    if (!_quit) {
        _quit = true;
        _scene->Unload();
        _persistent->Unload();
    }
    _routines.reset();
}

VirtualClock& Engine::UseVirtualClock() {
    if (auto* v = dynamic_cast<VirtualClock*>(_clock.get())) return *v;
    auto clock = std::make_unique<VirtualClock>(_clock->UtcNow(), _clock->UtcOffset());
    VirtualClock& ref = *clock;
    _clock = std::move(clock);
    return ref;
}

// ---- components -------------------------------------------------------------------------

void Engine::EnableComponent(Component& c) {
    c._enableCalled = true;
    c._behaviourIndex = static_cast<int>(_behaviours.size());
    _behaviours.push_back(&c);
    if (!c._started) _startQueue.push_back(&c);
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    c._enableCalled = false;
    if (c._behaviourIndex >= 0) {
        _behaviours[static_cast<std::size_t>(c._behaviourIndex)] = nullptr;
        c._behaviourIndex = -1;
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
            c->Start();
        }
    }
}

template <class F>
void Engine::ForEachBehaviour(F&& f) {
    ++_iterating;
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started) f(*c);
    }
    if (--_iterating == 0 && _behaviourHoles) {
        std::erase(_behaviours, nullptr);
        for (std::size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_behaviourIndex = static_cast<int>(i);
        _behaviourHoles = false;
    }
}

// ---- objects ----------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    return _scene->CreateRoot(std::move(name));
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    HookScope hooks(*this);
    auto copy = SceneSerializer::Copy(*this, original);
    if (parent) return parent->AddChild(std::move(copy));
    return _scene->AdoptRoot(std::move(copy));
}

GameObject& Engine::InstantiateResource(const std::string& path, GameObject* parent) {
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
    object._destroyPending = true;
    _destroyObjects.push_back(&object);
    if (!inFrame() && _hookDepth == 0) FlushDestroyed();
}

void Engine::Destroy(Component& component) {
    if (component._destroyed) return;
    component._destroyed = true;
    _destroyComponents.push_back(&component);
    if (!inFrame() && _hookDepth == 0) FlushDestroyed();
}

void Engine::CallDestroyHooks(GameObject& object) {
    if (object._activeInHierarchy) object.Deactivate();
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        _routines->StopAll(&c);
        std::erase(_startQueue, &c);
        if (c._awoken) {
            c._awoken = false;
            c.OnDestroy();
        }
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) CallDestroyHooks(*object._children[i]);
}

void Engine::DestroyNow(GameObject& object) {
    object._destroyPending = true;
    CallDestroyHooks(object);
    if (GameObject* parent = object._parent) {
        std::erase_if(parent->_children, [&](const auto& c) { return c.get() == &object; });
    } else if (object._scene) {
        object._scene->ReleaseRoot(object);  // the returned owner frees it here
    }
}

void Engine::DestroyNow(Component& c) {
    if (c._enableCalled) DisableComponent(c);
    _routines->StopAll(&c);
    std::erase(_startQueue, &c);
    if (c._awoken) {
        c._awoken = false;
        c.OnDestroy();
    }
    auto& list = c._gameObject->_components;
    std::erase_if(list, [&](const auto& owned) { return owned.get() == &c; });
}

void Engine::FlushDestroyed() {
    // Hooks run by destruction may destroy more; those join this flush.
    if (_flushing) return;
    _flushing = true;
    ++_hookDepth;
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (Component* c : components) DestroyNow(*c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        // An object inside another one that goes too is freed with it.
        for (GameObject* o : objects) {
            bool insideAnother = false;
            for (GameObject* p = o->_parent; p && !insideAnother; p = p->_parent)
                insideAnother = std::find(objects.begin(), objects.end(), p) != objects.end();
            if (!insideAnother) DestroyNow(*o);
        }
    }
    --_hookDepth;
    _flushing = false;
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
    _scene->Unload();
    _scene = std::move(scene);
    _scene->GoLive();
    sceneLoaded.Invoke(_scene->name());
}

void Engine::LoadScene(const std::string& name) {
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
    PendingLoad& load = _loads.front();
    try {
        if (!load.operation) {
            auto name = load.name;
            _loads.erase(_loads.begin());
            ReplaceScene(BuildScene(name));
            return;
        }
        if (!load.built) {
            load.built = BuildScene(load);
            load.operation->_progress = 0.9f;
            return;
        }
        auto op = load.operation;
        auto scene = std::move(load.built);
        _loads.erase(_loads.begin());
        ReplaceScene(std::move(scene));
        op->_progress = 1.0f;
        op->_done = true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Scene '") + load.name + "' could not be loaded: " + e.what());
        if (load.operation) {
            load.operation->_error = e.what();
            load.operation->_done = true;
        }
        _loads.erase(_loads.begin());
    }
}

// ---- loop -------------------------------------------------------------------------------

void Engine::Tick(float frameSeconds) {
    if (_quit) return;
    _time._frameRunning = true;
    _time._deltaTime = std::min(frameSeconds, _time._maximumDeltaTime);
    _time._unscaledTime += frameSeconds;
    RunPendingStarts();

    _time._accumulator += _time._deltaTime;
    const double step = _time._fixedDeltaTime;
    while (_time._accumulator + 1e-9 >= step) {
        _time._accumulator -= step;
        _time._inFixedStep = true;
        _time._fixedTime += step;
        ++_time._fixedStepCount;
        ForEachBehaviour([](Component& c) { c.FixedUpdate(); });
        _time._inFixedStep = false;
        RunPendingStarts();
    }

    _time._time += _time._deltaTime;
    ForEachBehaviour([](Component& c) { c.Update(); });
    _routines->Tick();
    ForEachBehaviour([](Component& c) { c.LateUpdate(); });
    if (onRender) onRender();

    FlushDestroyed();
    ProcessSceneLoads();
    _input.EndFrame();
    ++_time._frameCount;
    _time._frameRunning = false;
}

void Engine::RunFor(double seconds, float frameSeconds) {
    const double end = _time.time() + seconds - 1e-9;
    while (_time.time() < end && !_quitRequested) Tick(frameSeconds);
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachBehaviour([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (_quit) return;
    HookScope hooks(*this);
    ForEachBehaviour([](Component& c) { c.OnApplicationQuit(); });
    _quit = true;
    _scene->Unload();
    _persistent->Unload();
}

}  // namespace engine
