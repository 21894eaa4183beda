/*
 * Keeps the tree of scene objects: who owns whom, which objects are active, and where each one
 * lies in the world. AddChild and AddComponent link the new part first and run hooks last, so a
 * hook meets a finished tree. RefreshActivation compares the wanted state with the current one and
 * lets Activate or Deactivate walk down the subtree. World placement is cached per object: moves
 * and new parents take a fresh stamp from the shared counter placementChanges, and UpdateWorld
 * recomputes the mapping once the object or an ancestor has a stamp newer than the cache.
 */
#include "engine/scene/GameObject.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _instanceId(engine.NextInstanceId()) {}

GameObject::~GameObject() = default;

std::size_t GameObject::siblingIndex() const {
    // Without parent and scene the search runs over the object's own children, which never hold
    // it, so the result is 0.
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->roots() : _children);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// Each step takes the first child with the wanted name and does not go back to try a later
// namesake. For "a/b" the parts are "a", then "b"; "a/" gives the same as "a". An empty path
// yields null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : current->_children)
            if (c->_name == part) {
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject& GameObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<GameObject>(*_engine, std::move(name)));
}

namespace {
// The setter comes in as a function pointer because this free function has no access to _scene; a
// lambda written inside a member function has.
void SetSceneRecursive(GameObject& o, Scene* scene, void (*set)(GameObject&, Scene*)) {
    set(o, scene);
    for (const auto& c : o.children()) SetSceneRecursive(*c, scene, set);
}
}  // namespace

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    ref._parent = this;
    ref.NoteMoved();
    NoteLayoutChange();
    _engine->_componentIndex.NoteOrderChange();
    // The whole subtree must know its scene before RefreshActivation, as hooks may ask for it.
    SetSceneRecursive(ref, _scene, [](GameObject& o, Scene* s) { o._scene = s; });
    _children.push_back(std::move(child));
    ref.RefreshActivation();
    return ref;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == _parent) return;
    NoteLayoutChange();
    std::unique_ptr<GameObject> self;
    if (_parent) {
        auto& list = _parent->_children;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                list.erase(it);
                break;
            }
    } else if (_scene) {
        self = _scene->ReleaseRoot(*this);
    }
    // An object held by neither a parent nor a scene cannot hand over its ownership, so it stays
    // where it is.
    if (!self) return;
    _parent = nullptr;
    if (parent) parent->AddChild(std::move(self));
    else _engine->activeScene().AdoptRoot(std::move(self));
}

bool GameObject::ParentChainActive() const {
    // One level is enough: the parent's flag already includes its own ancestors.
    if (_parent) return _parent->_activeInHierarchy;
    return _scene && _scene->live();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    NoteLayoutChange();
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const bool should = _activeSelf && ParentChainActive();
    if (should == _activeInHierarchy) return;
    Engine::HookScope hooks(*_engine);
    if (should) Activate();
    else Deactivate();
}

void GameObject::Activate() {
    // Set before the hooks run, so that a hook switching the object off changes this flag and the
    // loops below notice.
    _activeInHierarchy = true;
    // Indices, not iterators: hooks may add components and children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (!_activeInHierarchy) return;  // a hook switched the object off again
        Component& c = *_components[i];
        if (c._destroyed) continue;
        if (!c._awoken) {
            // Marked before the call, so that a nested activation from inside Awake does not call
            // it a second time.
            c._awoken = true;
            c.Awake();
        }
        if (c._enabled && !c._enableCalled && _activeInHierarchy) _engine->EnableComponent(c);
    }
    for (std::size_t i = 0; i < _children.size();) {
        if (!_activeInHierarchy) return;
        GameObject& ch = *_children[i];
        if (ch._activeSelf && !ch._activeInHierarchy) ch.Activate();
        // A child that left in its hooks (kept across scene loads) hands its place to the next.
        if (i < _children.size() && _children[i].get() == &ch) ++i;
    }
}

void GameObject::Deactivate() {
    _activeInHierarchy = false;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._enableCalled) _engine->DisableComponent(c);
        // Runs for every component, also one that is not enabled.
        _engine->routines().StopAll(&c);
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        GameObject& ch = *_children[i];
        if (ch._activeInHierarchy) ch.Deactivate();
    }
}

// Compares the wanted state with _enableCalled, so repeated calls with nothing changed run no
// hook.
void GameObject::UpdateComponentEnabled(Component& c) {
    const bool should = c._enabled && _activeInHierarchy && c._awoken && !c._destroyed;
    if (should && !c._enableCalled) _engine->EnableComponent(c);
    else if (!should && c._enableCalled) _engine->DisableComponent(c);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    if (!c._type) c._type = ComponentRegistry::Instance().Find(std::type_index(typeid(c)));
    _engine->_componentIndex.Add(c);
    _components.push_back(std::move(component));
    NoteLayoutChange();
    Engine::HookScope hooks(*_engine);
    if (_activeInHierarchy) {
        c._awoken = true;
        c.Awake();
        // Decided after Awake, which may itself have disabled the component or switched the object
        // off. On an inactive object both steps wait for Activate.
        UpdateComponentEnabled(c);
    }
    return c;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : _components)
        if (!c->_destroyed && c->type() && c->type()->IsA(typeName)) return c.get();
    return nullptr;
}

namespace {
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    // Applies inner first, then this one. With a scale of 2 and tx 10 here and an inner tx of 3,
    // tx becomes 2 * 3 + 10 = 16: the inner origin goes to 3, then to 16.
    Affine Then(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
};
// Scales, then rotates, then moves. A turn of 90 degrees with scale (2, 3) gives about a = 0, b =
// 2, c = -3, d = 0, so (1, 0) lands 2 above the position.
Affine LocalAffine(const Transform& t) {
    const float r = t.localRotation * std::numbers::pi_v<float> / 180.0f;
    // Placed objects are rarely rotated; cos and sin of zero are exactly 1 and that zero (sign kept).
    const float cs = r == 0.0f ? 1.0f : std::cos(r), sn = r == 0.0f ? r : std::sin(r);
    return {cs * t.localScale.x, sn * t.localScale.x, -sn * t.localScale.y,
            cs * t.localScale.y, t.localPosition.x,   t.localPosition.y};
}
Affine WorldAffine(const GameObject* o) {
    Affine m = LocalAffine(o->transform());
    for (const GameObject* p = o->parent(); p; p = p->parent()) m = LocalAffine(p->transform()).Then(m);
    return m;
}
// Depth does not rotate or scale: an object's world z is the sum of the local z values.
float WorldZ(const GameObject* o) {
    float z = 0;
    for (; o; o = o->parent()) z += o->transform().localPosition.z;
    return z;
}
}  // namespace

bool GameObject::UnmovedSince(std::uint64_t stamp) const {
    if (stamp == UINT64_MAX) return false;
    for (const GameObject* o = this; o; o = o->_parent) {
        // A lent transform may have been written through its reference without a stamp, so it is
        // compared before its stamp is read.
        if (o->_lent) o->CatchUp();
        // An equal stamp counts as unmoved. Leaving early skips lent ancestors further up; they
        // may get their stamp at a later check, which costs one more recomputation but no stale
        // result.
        if (o->_movedAt > stamp) return false;
    }
    return true;
}

void GameObject::CatchUp() const {
    const Transform& t = _transform;
    // Compares bits, so an unchanged NaN does not count as a new move at every check.
    if (std::memcmp(&t.localPosition, &_seen.localPosition, sizeof(Vec3)) == 0 &&
        std::memcmp(&t.localRotation, &_seen.localRotation, sizeof(float)) == 0 &&
        std::memcmp(&t.localScale, &_seen.localScale, sizeof(Vec3)) == 0)
        return;
    _seen = t;
    _movedAt = ++placementChanges;
}

void GameObject::UpdateWorld() const {
    if (UnmovedSince(_worldAt)) return;
    const Affine m = WorldAffine(this);
    _worldMap = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    _worldZ = WorldZ(this);
    // Read after UnmovedSince, whose CatchUp may have raised the counter. A cache from 7 fails
    // against a move stamped 8, is rebuilt with stamp 8, and then holds until the next move.
    _worldAt = placementChanges;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    UpdateWorld();
    const Affine2D& m = _worldMap;
    return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty, local.z + _worldZ};
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    const Affine2D& m = _worldMap;
    const float det = m.a * m.d - m.b * m.c;
    const float x = world.x - m.tx, y = world.y - m.ty;
    // A zero scale in the chain flattens the plane and leaves no inverse; the result is then a
    // default Vec3, z included.
    if (det == 0.0f) return {};
    // Inverts the 2x2 part by its determinant. With scale 2 and tx 10, world x 16 gives x = 6, det
    // = 4 and 2 * 6 / 4 = 3.
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, world.z - _worldZ};
}

Vec3 GameObject::position() const {
    if (!_parent) return _transform.localPosition;
    // Placed objects are rarely rotated: without rotation in the chain the world position is
    // the local one scaled and offset by each parent, with no trigonometry. Characters ask
    // for positions every fixed step; walking the few parents costs less than checking them.
    Vec3 r = _transform.localPosition;
    for (const GameObject* p = _parent; p; p = p->_parent) {
        const Transform& t = p->_transform;
        // Only ancestors' rotations matter, since an object's own turn does not move its origin.
        // The partial sum is dropped and the matrix route starts afresh.
        if (t.localRotation != 0.0f) return SlowPosition();
        r.x = r.x * t.localScale.x + t.localPosition.x;
        r.y = r.y * t.localScale.y + t.localPosition.y;
        r.z += t.localPosition.z;
    }
    return r;
}

// Needs a parent: the local position is given in the parent's space, so the parent's mapping
// applies, not this object's own.
Vec3 GameObject::SlowPosition() const {
    _parent->UpdateWorld();
    const Affine2D& m = _parent->_worldMap;
    const Vec3& p = _transform.localPosition;
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, WorldZ(this)};
}

void GameObject::setPosition(Vec3 world) { setLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world); }

namespace {
// Bit for bit: a write of the same value changes nothing, and a NaN written over a NaN neither.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// An unchanged value takes no stamp, so cached placements of this object and its descendants stay
// valid. The bitwise test treats -0 written over 0 as a change.
void GameObject::setLocalPosition(Vec3 p) {
    if (Same(p, _transform.localPosition)) return;
    _transform.localPosition = p;
    NoteMoved();
}

void GameObject::setLocalRotation(float degrees) {
    if (Same(degrees, _transform.localRotation)) return;
    _transform.localRotation = degrees;
    NoteMoved();
}

void GameObject::setLocalScale(Vec3 s) {
    if (Same(s, _transform.localScale)) return;
    _transform.localScale = s;
    NoteMoved();
}

void GameObject::setLocalTransform(const Transform& t) {
    setLocalPosition(t.localPosition);
    setLocalRotation(t.localRotation);
    setLocalScale(t.localScale);
}

Transform& GameObject::transform() {
    // Only the first call takes the snapshot. Taking it again would absorb writes not yet
    // compared, and they would never get a stamp.
    if (!_lent) {
        _lent = true;
        _seen = _transform;
    }
    return _transform;
}

// Multiplies the scales axis by axis and ignores rotation. A child of scale (2, 2) turned 90
// degrees under a parent of (1, 3) reports (2, 6), though the parent's stretch runs along the
// child's x axis.
Vec3 GameObject::lossyScale() const {
    Vec3 s = _transform.localScale;
    for (const GameObject* p = _parent; p; p = p->_parent) {
        s.x *= p->_transform.localScale.x;
        s.y *= p->_transform.localScale.y;
        s.z *= p->_transform.localScale.z;
    }
    return s;
}

}  // namespace engine
