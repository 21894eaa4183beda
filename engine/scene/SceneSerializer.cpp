/*
 * Turns JSON object lists into GameObject trees and trees back into JSON, and copies a live
 * subtree by doing both in a row. Build and WriteObject serve scene files and copies alike; what
 * differs is the ReferenceContext they are given, which decides how a reference between objects is
 * written and found again. Build goes through the list in fixed steps: create the objects, fill in
 * components and values, attach children, and last run the resolvers that field reading put off.
 * That order lets a reference point at an object listed later. Problems found in a file are thrown
 * as SerializationError.
 */
#include "engine/scene/SceneSerializer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Describe(const std::string& file, int id, const std::string& name) {
    return file + ": object " + std::to_string(id) + " '" + name + "'";
}

// A value through the shared checked conversions; the message names the place and the field.
template <class T>
T Checked(const json& j, const std::string& where, std::string_view field) {
    try {
        return JsonAs<T>(j);
    } catch (const JsonValueError& e) {
        throw SerializationError(where + ": field '" + std::string(field) + "': " + e.what());
    }
}

// A number of a transform. Copies keep what the live object held, even an infinite number.
float TransformNumber(const json& j, bool copy, const std::string& where, const std::string& field) {
    // A JSON value in memory can hold an infinity or NaN although JSON text cannot, so a copy
    // takes such a number directly and bypasses the checked conversion.
    if (copy && j.is_number_float() && !std::isfinite(j.get<double>())) return j.get<float>();
    return Checked<float>(j, where, "transform." + field);
}

// References in scene files: by the object ids of the file.
class FileReferences : public ReferenceContext {
public:
    // Both members are public because ReadObjects hands them to Build, which fills `objects` while
    // it creates them and runs `deferred` once the tree stands.
    explicit FileReferences(const std::string& file) : _file(file) {}
    std::map<int, GameObject*> objects;
    std::vector<std::function<void()>> deferred;

    json Encode(GameObject*, Component*) override { throw SerializationError(_file + ": cannot write references"); }
    void Defer(std::function<void()> resolve) override { deferred.push_back(std::move(resolve)); }
    // Uses "ref" for the object and the optional "index" for a position in its component list;
    // without an index the target's component stays null. {"ref": 4, "index": 1} gives object 4
    // and its second component. The target's components must already be added, or the range check
    // would run against an unfinished list.
    ReferenceTarget Lookup(const json& ref, const std::string& where) override {
        auto it = ref.find("ref");
        if (it == ref.end()) throw SerializationError(where + ": expected { \"ref\": id }");
        int id = 0;
        try {
            id = JsonAs<int>(*it);
        } catch (const JsonValueError& e) {
            throw SerializationError(where + ": \"ref\": " + e.what());
        }
        auto found = objects.find(id);
        if (found == objects.end())
            throw SerializationError(where + ": reference to missing object " + std::to_string(id));
        ReferenceTarget target{found->second, nullptr};
        if (auto idx = ref.find("index"); idx != ref.end()) {
            const auto& comps = target.object->components();
            std::size_t index = 0;
            try {
                index = JsonAs<std::size_t>(*idx);
            } catch (const JsonValueError& e) {
                throw SerializationError(where + ": \"index\": " + e.what());
            }
            if (index >= comps.size())
                throw SerializationError(where + ": component index " + std::to_string(index) +
                                         " out of range (the object has " + std::to_string(comps.size()) + ")");
            target.component = comps[index].get();
        }
        return target;
    }

private:
    std::string _file;
};

// References while copying: inside the subtree by position, outside it by pointer.
class CopyReferences : public ReferenceContext {
public:
    // `inside` numbers the originals and `copies` maps the same numbers to the new objects, so a
    // reference written as number 3 comes back as the copy of original 3. `outside` holds the
    // targets that are not copied.
    std::unordered_map<const GameObject*, int> inside;
    std::vector<ReferenceTarget> outside;
    std::map<int, GameObject*> copies;
    std::vector<std::function<void()>> deferred;

    // A target outside the subtree is kept as a pointer, and the JSON carries only its position in
    // `outside`: the third such reference becomes {"ext": 2}. The copy therefore points at the
    // same live object as the original does.
    json Encode(GameObject* object, Component* component) override {
        auto it = inside.find(object);
        if (it == inside.end()) {
            outside.push_back({object, component});
            return json{{"ext", outside.size() - 1}};
        }
        json ref{{"ref", it->second}};
        if (component) ref["index"] = IndexOf(*object, component);
        return ref;
    }
    void Defer(std::function<void()> resolve) override { deferred.push_back(std::move(resolve)); }
    // Reads only what Encode of this same instance wrote, so it uses plain at() and get() without
    // messages for an author. The instance that wrote the list must also be the one that builds
    // from it, because `outside` is not part of the JSON.
    ReferenceTarget Lookup(const json& ref, const std::string& where) override {
        if (auto ext = ref.find("ext"); ext != ref.end()) return outside.at(ext->get<std::size_t>());
        GameObject* object = copies.at(ref.at("ref").get<int>());
        ReferenceTarget target{object, nullptr};
        if (auto idx = ref.find("index"); idx != ref.end())
            target.component = object->components().at(idx->get<std::size_t>()).get();
        (void)where;
        return target;
    }
    // Compares by identity and counts over all components of the object, whatever their type; -1
    // means the component is not among them. WriteReferences uses it too.
    static int IndexOf(const GameObject& object, const Component* component) {
        const auto& comps = object.components();
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (comps[i].get() == component) return static_cast<int>(i);
        return -1;
    }
};

// With two numbers, z comes from `fallback`, whose x and y are not used: position [3, 4] becomes
// (3, 4, 0) and scale [2, 2] becomes (2, 2, 1).
Vec3 ReadVec3(const json& j, Vec3 fallback, bool copy, const std::string& where, const std::string& field) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw SerializationError(where + ": field 'transform." + field + "': expected [x, y] or [x, y, z]");
    for (const auto& v : j)
        if (!v.is_number()) throw SerializationError(where + ": field 'transform." + field + "': expected numbers");
    return Vec3{TransformNumber(j[0], copy, where, field), TransformNumber(j[1], copy, where, field),
                j.size() > 2 ? TransformNumber(j[2], copy, where, field) : fallback.z};
}

// A missing "transform", or a missing key inside it, leaves the object's present value. A misspelt
// key throws.
void ReadTransform(const json& obj, GameObject& object, bool copy, const std::string& where) {
    auto it = obj.find("transform");
    if (it == obj.end()) return;
    if (!it->is_object()) throw SerializationError(where + ": field 'transform': expected an object");
    // Set through the object, which notes the move: the transform itself is not handed out.
    Transform t = std::as_const(object).transform();
    for (auto f = it->begin(); f != it->end(); ++f) {
        if (f.key() == "position") t.localPosition = ReadVec3(*f, Vec3{}, copy, where, "position");
        else if (f.key() == "scale") t.localScale = ReadVec3(*f, Vec3{1, 1, 1}, copy, where, "scale");
        else if (f.key() == "rotation") t.localRotation = TransformNumber(*f, copy, where, "rotation");
        else {
            throw SerializationError(where + ": field 'transform." + f.key() + "': no such field");
        }
    }
    // Applied once, after every key has been read, so a bad field throws before the object's
    // transform is touched.
    object.setLocalTransform(t);
}

// Values equal to the defaults (position 0, rotation 0, scale 1) are left out, and an object with
// nothing to say gives an empty result that WriteObject drops. This relies on a new object
// starting with the same defaults when it is read back.
json WriteTransform(const Transform& t) {
    const auto d = &FieldVisitor::ShortestDouble;
    json out = json::object();
    const Vec3& p = t.localPosition;
    if (!(p == Vec3{})) out["position"] = {d(p.x), d(p.y), d(p.z)};
    if (t.localRotation != 0.0f) out["rotation"] = d(t.localRotation);
    const Vec3& s = t.localScale;
    if (!(s == Vec3{1, 1, 1})) out["scale"] = {d(s.x), d(s.y), d(s.z)};
    return out;
}

// The fallback is for an absent key only. A key that is present, even as null, goes through
// Checked.
template <class T>
T Get(const json& obj, const char* key, T fallback, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Checked<T>(*it, where, key);
}

// `copy`: the objects list was written by Copy from live objects rather than read from a file.
std::vector<std::unique_ptr<GameObject>> Build(Engine& engine, const json& objects, const std::string& file,
                                               ReferenceContext& refs, std::map<int, GameObject*>& byId,
                                               std::vector<std::function<void()>>& deferred, bool copy) {
    if (!objects.is_array()) throw SerializationError(file + ": 'objects' must be a list");
    // The maps are keyed by id and sort by it, so `order` keeps the sequence of the list. `owned`
    // holds each object until it gets a parent or is returned; if anything throws, the objects are
    // destroyed with it.
    std::map<int, std::unique_ptr<GameObject>> owned;
    std::map<int, const json*> source;
    std::vector<int> order;
    for (const auto& obj : objects) {
        if (!obj.is_object()) throw SerializationError(file + ": every entry of 'objects' must be an object");
        auto idIt = obj.find("id");
        if (idIt == obj.end()) throw SerializationError(file + ": an object without an integer 'id'");
        const auto nameIt = obj.find("name");
        // The name is picked up leniently here, just to make an error about the id easier to
        // place; its own check follows once the id is known.
        const std::string named =
            nameIt != obj.end() && nameIt->is_string() ? " '" + nameIt->get<std::string>() + "'" : "";
        const int id = Checked<int>(*idIt, file + ": an object" + named, "id");
        const std::string name = Get<std::string>(obj, "name", "GameObject", Describe(file, id, "?"));
        if (owned.count(id)) throw SerializationError(Describe(file, id, name) + ": duplicate id");
        auto object = std::make_unique<GameObject>(engine, name);
        // In a copy this id is the position within the subtree, so a clone's root carries file id
        // 1. Write deals with the clashes this can cause.
        object->setFileId(id);
        // `byId` is the map inside the reference context, so filling it here is what lets Lookup
        // find the object later.
        byId[id] = object.get();
        // Points into `objects`, which must stay unchanged until Build returns.
        source[id] = &obj;
        order.push_back(id);
        owned[id] = std::move(object);
    }
    // Components and values.
    for (int id : order) {
        const json& obj = *source[id];
        GameObject& object = *byId[id];
        const std::string where = Describe(file, id, object.name());
        for (auto f = obj.begin(); f != obj.end(); ++f) {
            static const std::set<std::string> known = {"id", "name", "active", "children", "transform", "components"};
            if (!known.count(f.key())) throw SerializationError(where + ": field '" + f.key() + "': no such field");
        }
        object.SetActive(Get<bool>(obj, "active", true, where));
        ReadTransform(obj, object, copy, where);
        auto comps = obj.find("components");
        if (comps == obj.end()) continue;
        if (!comps->is_array()) throw SerializationError(where + ": field 'components': expected a list");
        for (const auto& cj : *comps) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                throw SerializationError(where + ": a component without a 'type'");
            const std::string typeName = cj["type"].get<std::string>();
            // The registry is asked twice because a type can be found and still give no instance;
            // each case has its own message.
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) throw SerializationError(where + ": unknown component type '" + typeName + "'");
            auto component = ComponentRegistry::Instance().Create(typeName);
            if (!component) throw SerializationError(where + ": component type '" + typeName + "' cannot be created");
            const std::string cwhere = where + ", component " + typeName;
            for (auto f = cj.begin(); f != cj.end(); ++f)
                if (f.key() != "type" && f.key() != "enabled" && f.key() != "fields")
                    throw SerializationError(cwhere + ": field '" + f.key() + "': no such field");
            component->setEnabled(Get<bool>(cj, "enabled", true, cwhere));
            // A component without "fields" still goes through the visitor, with an empty object.
            json fields = cj.value("fields", json::object());
            if (!fields.is_object()) throw SerializationError(cwhere + ": field 'fields': expected an object");
            FieldVisitor visitor(FieldVisitor::Mode::Read, fields, &refs, &engine.resources(), cwhere);
            if (copy) visitor.KeepNonFiniteNumbers();
            type->VisitFields(visitor, *component);
            // Has to follow VisitFields: only after the type has asked for its fields can a
            // leftover name be told from a known one.
            visitor.CheckNoUnknownFields();
            // Components are added in list order, which the "index" of a reference counts on.
            object.AddComponent(std::move(component));
        }
    }
    // Hierarchy.
    std::set<int> isChild;
    // Parents are first recorded as ids and checked, and no object is moved until all the lists
    // have proved consistent.
    std::map<int, std::vector<int>> childrenOf;
    for (int id : order) {
        const json& obj = *source[id];
        auto ch = obj.find("children");
        if (ch == obj.end()) continue;
        const std::string where = Describe(file, id, byId[id]->name());
        if (!ch->is_array()) throw SerializationError(where + ": field 'children': expected a list of ids");
        for (const auto& c : *ch) {
            const int cid = Checked<int>(c, where, "children");
            if (!byId.count(cid))
                throw SerializationError(where + ": field 'children': missing object " + std::to_string(cid));
            // The insert fails when the child was already claimed, whether by another object or
            // twice in the same list. If 1 and 2 both list 3, the throw comes at 2. An object
            // naming itself ends here too.
            if (cid == id || !isChild.insert(cid).second)
                throw SerializationError(where + ": field 'children': object " + std::to_string(cid) +
                                         " has two parents");
            childrenOf[id].push_back(cid);
        }
    }
    std::vector<int> rootIds;
    for (int id : order)
        if (!isChild.count(id)) rootIds.push_back(id);
    // Attach depth first from the roots; objects not reached sit on a cycle.
    std::size_t attached = 0;
    // Having at most one parent, an object is reached at most once, so the count tells whether all
    // were. With root 1 and a loop 2 -> 3 -> 2, only 1 of 3 is attached and the check below
    // throws. A list that is nothing but a loop has no roots and counts 0.
    std::function<void(int)> attach = [&](int id) {
        ++attached;
        for (int cid : childrenOf[id]) {
            // Only ownership moves to the parent; the raw pointers in `byId` stay valid for the
            // recursion and for the resolvers.
            byId[id]->AddChild(std::move(owned[cid]));
            attach(cid);
        }
    };
    for (int id : rootIds) attach(id);
    if (attached != order.size()) throw SerializationError(file + ": the 'children' lists form a cycle");
    // Runs only now because a resolver may look up any object and any component index, so all of
    // them must exist.
    for (auto& resolve : deferred) resolve();
    std::vector<std::unique_ptr<GameObject>> roots;
    // Only the roots are still held in `owned`; the other entries were emptied when their parents
    // took them.
    for (int id : rootIds) roots.push_back(std::move(owned[id]));
    return roots;
}

// Appends the object and then its subtree to one flat list, parents before children; nesting is
// expressed only by the ids in "children". Copy relies on the original coming first. Values at
// their defaults (active, enabled, an identity transform, empty lists) are omitted.
void WriteObject(const GameObject& object, json& out, ReferenceContext& refs,
                 const std::unordered_map<const GameObject*, int>& ids, const std::string& where) {
    json obj = json::object();
    // at() throws for an object without a number, so `ids` must cover the whole subtree before the
    // first call.
    obj["id"] = ids.at(&object);
    obj["name"] = object.name();
    if (!object.activeSelf()) obj["active"] = false;
    json transform = WriteTransform(object.transform());
    if (!transform.empty()) obj["transform"] = std::move(transform);
    if (object.childCount()) {
        json children = json::array();
        for (const auto& c : object.children()) children.push_back(ids.at(c.get()));
        obj["children"] = std::move(children);
    }
    json comps = json::array();
    for (const auto& c : object.components()) {
        // The type's name is what Build looks the component up by, so one without a type could not
        // be read back.
        if (!c->type())
            throw SerializationError(where + ": object '" + object.name() + "' has a component that is not registered");
        json cj = json::object();
        cj["type"] = c->type()->name;
        if (!c->enabled()) cj["enabled"] = false;
        json fields = json::object();
        FieldVisitor visitor(FieldVisitor::Mode::Write, fields, &refs, &object.engine().resources(), where);
        // The same VisitFields serves reading and writing, with the visitor's mode setting the
        // direction, so a field added there is covered both ways.
        c->type()->VisitFields(visitor, *c);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) obj["components"] = std::move(comps);
    out.push_back(std::move(obj));
    for (const auto& c : object.children()) WriteObject(*c, out, refs, ids, where);
}

// Numbers depth first, parent before children: a root with children A and C, where A has a child
// B, gives root 1, A 2, B 3, C 4 when `next` starts at 1.
void Number(const GameObject& object, std::unordered_map<const GameObject*, int>& ids, int& next) {
    ids[&object] = next++;
    for (const auto& c : object.children()) Number(*c, ids, next);
}

// References in a written scene file: by id, naming the component's type, and its index
// when the object has more than one component of that type.
class WriteReferences : public ReferenceContext {
public:
    explicit WriteReferences(const std::unordered_map<const GameObject*, int>& ids) : _ids(ids) {}
    // The index counts all components, not just those of the type: for the second Button in
    // [Sprite, Button, Button] it writes "component": "Button", "index": 2. A component without a
    // type is written as a reference to its object alone.
    json Encode(GameObject* object, Component* component) override {
        auto it = _ids.find(object);
        if (it == _ids.end()) throw SerializationError("a reference points outside the scene");
        json ref{{"ref", it->second}};
        if (component && component->type()) {
            ref["component"] = component->type()->name;
            int same = 0;
            for (const auto& c : object->components()) same += (c->type() == component->type());
            if (same > 1) ref["index"] = CopyReferences::IndexOf(*object, component);
        }
        return ref;
    }
    // This context only writes, so the reading half does nothing.
    void Defer(std::function<void()>) override {}
    ReferenceTarget Lookup(const json&, const std::string&) override { return {}; }

private:
    const std::unordered_map<const GameObject*, int>& _ids;
};

}  // namespace

void SceneSerializer::Read(Engine& engine, Scene& scene, const json& document, const std::string& file) {
    if (!document.is_object() || !document.contains("objects"))
        throw SerializationError(file + ": a scene file is an object with an 'objects' list");
    // The whole list is built before the loop adopts its first root, which is why a failed load
    // adds nothing to the scene.
    for (auto& root : ReadObjects(engine, document["objects"], file)) scene.AdoptRoot(std::move(root));
}

std::vector<std::unique_ptr<GameObject>> SceneSerializer::ReadObjects(Engine& engine, const json& objects,
                                                                      const std::string& file) {
    FileReferences refs(file);
    return Build(engine, objects, file, refs, refs.objects, refs.deferred, false);
}

json SceneSerializer::Write(const Scene& scene) {
    std::unordered_map<const GameObject*, int> ids;
    // Keep the ids objects were loaded with, so diffs of authored scenes stay small.
    int next = 1;
    std::set<int> used;
    // The first object met with a given positive id keeps it; a later one with the same id, such
    // as a clone beside a loaded object, is numbered by `fill`.
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        if (o.fileId() > 0 && used.insert(o.fileId()).second) ids[&o] = o.fileId();
        for (const auto& c : o.children()) collect(*c);
    };
    for (const auto& r : scene.roots()) collect(*r);
    // Gives the remaining objects the lowest free numbers: with 1, 2 and 5 taken, they get 3, 4
    // and 6. It needs a walk of its own, since during `collect` an id still to come could be
    // handed out by mistake.
    std::function<void(const GameObject&)> fill = [&](const GameObject& o) {
        if (!ids.count(&o)) {
            while (used.count(next)) ++next;
            used.insert(next);
            ids[&o] = next;
        }
        for (const auto& c : o.children()) fill(*c);
    };
    for (const auto& r : scene.roots()) fill(*r);
    // Holds `ids` by reference, so the map must be complete here and outlive the writing.
    WriteReferences refs(ids);
    json objects = json::array();
    for (const auto& r : scene.roots()) WriteObject(*r, objects, refs, ids, scene.name());
    return json{{"scene", scene.name()}, {"objects", std::move(objects)}};
}

std::unique_ptr<GameObject> SceneSerializer::Copy(Engine& engine, const GameObject& original) {
    CopyReferences refs;
    int next = 1;
    // Must come before WriteObject: Encode takes any object without a number as lying outside the
    // subtree.
    Number(original, refs.inside, next);
    json objects = json::array();
    WriteObject(original, objects, refs, refs.inside, "copy of '" + original.name() + "'");
    auto roots = Build(engine, objects, "copy of '" + original.name() + "'", refs, refs.copies, refs.deferred, true);
    // There is exactly one root, because every other object in the list is named as a child of its
    // parent.
    auto root = std::move(roots.front());
    // Only the root is renamed. Copying "Door(Clone)" gives "Door(Clone)(Clone)".
    root->setName(original.name() + "(Clone)");
    return root;
}

}  // namespace engine
