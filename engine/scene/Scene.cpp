#include "engine/scene/Scene.h"

#include <exception>

#include "engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateRoot(std::string name) {
    return AdoptRoot(std::make_unique<GameObject>(_engine, std::move(name)));
}

GameObject& Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    ref._parent = nullptr;
    ref.NoteMoved();
    NoteLayoutChange();
    _engine._componentIndex.NoteOrderChange();
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
        o._scene = this;
        for (const auto& c : o._children) setScene(*c);
    };
    setScene(ref);
    _roots.push_back(std::move(object));
    ref.RefreshActivation();
    return ref;
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& object) {
    for (auto it = _roots.begin(); it != _roots.end(); ++it)
        if (it->get() == &object) {
            auto owned = std::move(*it);
            _roots.erase(it);
            NoteLayoutChange();
            return owned;
        }
    return nullptr;
}

void Scene::GoLive() {
    if (_live) return;
    _live = true;
    Engine::HookScope hooks(_engine);
    // A root may leave the scene while it comes up (kept across loads, or destroyed): walk a
    // copy and skip those no longer here.
    std::vector<GameObject*> roots;
    for (const auto& r : _roots) roots.push_back(r.get());
    for (GameObject* r : roots)
        if (r->_scene == this && !r->_parent) r->RefreshActivation();
}

void Scene::Unload() {
    Engine::HookScope hooks(_engine);
    // Hooks run while every object still exists; then everything is freed at once. A hook that
    // throws does not keep the rest up: its exception follows once the scene is empty.
    std::exception_ptr failure;
    for (std::size_t i = 0; i < _roots.size(); ++i) _engine.CallDestroyHooks(*_roots[i], failure);
    _engine.ForgetPendingDestroysIn(*this);
    _roots.clear();
    _live = false;
    if (failure) std::rethrow_exception(failure);
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : _roots)
        if (r->name() == first) return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

}  // namespace engine
