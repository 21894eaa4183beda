/*
 * Reads a skeleton document into a SkeletonData and stops at the first problem with a
 * ResourceError that names the resource and mostly the field. Sections are read in the order they
 * depend on each other: bones, slots, skins, then animations, so that each name can be turned into
 * an index or checked against what is already there. Animations take two passes: all entries are
 * read as they stand, then each is merged with the one it extends. The helpers pass a "where" text
 * along, which grows into the path of the field.
 */
#include "engine/animation/SkeletonJson.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/JsonRead.h"
#include "engine/resources/ResourceStore.h"

namespace engine {
namespace {

using nlohmann::json;

// The timelines one animation entry keys itself, before "extends" is resolved.
struct RawAnimation {
    std::string name;
    // The place in the file, such as "animations.run", kept so that errors found while merging can
    // still name it.
    std::string where;
    std::string extends;
    // Unset means the file gives no duration, which differs from an explicit 0: only a set value
    // overrides an inherited one.
    std::optional<float> duration;
    // Keyed by bone index, so merging can find the matching timeline and the finished list comes
    // out in bone order.
    std::map<int, Animation::BoneTimeline> bones;
    std::map<int, Animation::SlotTimeline> slots;
};

// Serves one document: the lists fill up as sections are read, later sections search them, and
// Read moves them out at the end.
class Reader {
public:
    explicit Reader(const std::string& path) : _path(path) {}

    SkeletonData Read(const json& doc) {
        if (!doc.is_object()) Fail("", "a skeleton file is an object with a 'bones' list");
        CheckKeys(doc, "", {"skeleton", "bones", "slots", "skins", "animations"});
        // Without a "skeleton" name the resource path serves as the name.
        std::string name = OptionalText(doc, "skeleton", "skeleton", _path);
        ReadBones(Required(doc, "bones", ""));
        if (const json* slots = Find(doc, "slots")) ReadSlots(*slots);
        if (const json* skins = Find(doc, "skins")) ReadSkins(*skins);
        // Has to follow the skins, and runs even if there is no "skins" section: a slot that names
        // an attachment then fails.
        CheckSetupAttachments();
        std::vector<Animation> animations;
        if (const json* anims = Find(doc, "animations")) animations = ReadAnimations(*anims);
        // The lists are given away here, so the animations, which look up bones, slots and skins,
        // must be complete by now.
        return SkeletonData(std::move(name), std::move(_bones), std::move(_slots), std::move(_skins),
                            std::move(animations));
    }

private:
    // Being noreturn, it lets callers use a value right after a failed check and lets functions
    // end without a return. An empty "where" stands for the document as a whole.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        if (where.empty()) throw ResourceError("resource \"" + _path + "\": " + problem);
        throw ResourceError("resource \"" + _path + "\": field '" + where + "': " + problem);
    }

    // Join("bones[2]", "name") gives "bones[2].name"; at the top level the key stands alone.
    static std::string Join(const std::string& where, std::string_view key) {
        return where.empty() ? std::string(key) : where + "." + std::string(key);
    }
    static std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

    // Null only when the key is absent. A key written with a JSON null is found, and the caller
    // decides what that means.
    static const json* Find(const json& obj, std::string_view key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    const json& Required(const json& obj, std::string_view key, const std::string& where) const {
        const json* j = Find(obj, key);
        if (!j) Fail(Join(where, key), "missing");
        return *j;
    }
    // Refusing unknown keys makes a misspelt optional field an error; otherwise its default would
    // be used without notice.
    void CheckKeys(const json& obj, const std::string& where, std::initializer_list<std::string_view> allowed) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed) known = known || it.key() == a;
            if (!known) Fail(Join(where, it.key()), "no such field");
        }
    }
    // Returns its argument, so a check and a use fit in one expression; List does the same for
    // arrays.
    const json& Object(const json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where, "expected an object");
        return j;
    }
    const json& List(const json& j, const std::string& where) const {
        if (!j.is_array()) Fail(where, "expected a list");
        return j;
    }
    // A value through the shared checked conversions, failing with the field's place.
    template <class T>
    T As(const json& j, const std::string& where) const {
        try {
            // Only the conversion error is caught; it carries no place, so it is raised again with
            // one.
            return JsonAs<T>(j);
        } catch (const JsonValueError& e) {
            Fail(where, e.what());
        }
    }
    // The fallback applies to an absent key alone; a value of the wrong kind goes through As and
    // can fail there.
    float Number(const json& obj, std::string_view key, const std::string& where, float fallback) const {
        const json* j = Find(obj, key);
        return j ? As<float>(*j, Join(where, key)) : fallback;
    }
    std::string NonEmptyText(const json& j, const std::string& where) const {
        std::string text = As<std::string>(j, where);
        if (text.empty()) Fail(where, "expected a non-empty text");
        return text;
    }
    std::string Text(const json& obj, std::string_view key, const std::string& where) const {
        return NonEmptyText(Required(obj, key, where), Join(where, key));
    }
    // Here "where" is already the full path of the field, unlike in Number, Text and Color, which
    // add the key themselves. Null counts as absent, but an empty text is an error.
    std::string OptionalText(const json& obj, std::string_view key, const std::string& where,
                             std::string fallback) const {
        const json* j = Find(obj, key);
        if (!j || j->is_null()) return fallback;
        return NonEmptyText(*j, where);
    }
    Rgba Color(const json& obj, std::string_view key, const std::string& where, Rgba fallback) const {
        const json* j = Find(obj, key);
        if (!j) return fallback;
        // Null is not a string either, so it fails here and does not select the fallback.
        if (!j->is_string())
            Fail(Join(where, key), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + JsonValueText(*j));
        try {
            return Rgba::FromHex(j->get<std::string>());
        } catch (const std::invalid_argument& e) {
            Fail(Join(where, key), e.what());
        }
    }

    // ---- bones and slots ------------------------------------------------------------------

    void ReadBones(const json& list) {
        List(list, "bones");
        if (list.empty()) Fail("bones", "a skeleton has at least one bone");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = Index("bones", i);
            const json& b = Object(list[i], where);
            CheckKeys(b, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
            BoneData bone;
            bone.name = Text(b, "name", where);
            // The search covers the bones read so far, which is enough to catch the second of two
            // equal names.
            if (IndexOf(_bones, bone.name) >= 0) Fail(Join(where, "name"), "a second bone named \"" + bone.name + "\"");
            const std::string parent = OptionalText(b, "parent", Join(where, "parent"), "");
            if (i == 0 && !parent.empty()) Fail(Join(where, "parent"), "the first bone is the root and has no parent");
            if (i > 0) {
                if (parent.empty()) Fail(Join(where, "parent"), "missing: only the first bone may be a root");
                // Searches only bones already stored, and the current one is not among them. A
                // parent therefore has a lower index, and neither a cycle nor a self-reference can
                // pass; Skeleton::UpdateWorldTransform depends on that order. With root, arm
                // (parent root) and hand (parent arm), arm gets 0 and hand gets 1. If hand came
                // before arm, it would fail.
                bone.parent = IndexOf(_bones, parent);
                if (bone.parent < 0)
                    Fail(Join(where, "parent"), "no bone named \"" + parent + "\" is listed before this one");
            }
            bone.x = Number(b, "x", where, 0.0f);
            bone.y = Number(b, "y", where, 0.0f);
            bone.rotation = Number(b, "rotation", where, 0.0f);
            bone.scaleX = Number(b, "scaleX", where, 1.0f);
            bone.scaleY = Number(b, "scaleY", where, 1.0f);
            bone.length = Number(b, "length", where, 0.0f);
            if (bone.length < 0.0f) Fail(Join(where, "length"), "must not be negative");
            _bones.push_back(std::move(bone));
        }
    }

    // The order of this list is kept: it gives the slot indices and the order in which
    // Skeleton::Quads draws.
    void ReadSlots(const json& list) {
        List(list, "slots");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = Index("slots", i);
            const json& s = Object(list[i], where);
            CheckKeys(s, where, {"name", "bone", "attachment", "color"});
            SlotData slot;
            slot.name = Text(s, "name", where);
            if (IndexOf(_slots, slot.name) >= 0) Fail(Join(where, "name"), "a second slot named \"" + slot.name + "\"");
            const std::string bone = Text(s, "bone", where);
            // The full bone list is known by now, so a slot may name any bone in it.
            slot.bone = IndexOf(_bones, bone);
            if (slot.bone < 0) Fail(Join(where, "bone"), "no bone named \"" + bone + "\"");
            slot.attachment = OptionalText(s, "attachment", Join(where, "attachment"), "");
            slot.color = Color(s, "color", where, Rgba{});
            _slots.push_back(std::move(slot));
        }
    }

    // ---- skins ----------------------------------------------------------------------------

    void ReadSkins(const json& list) {
        List(list, "skins");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = Index("skins", i);
            const json& s = Object(list[i], where);
            CheckKeys(s, where, {"name", "attachments"});
            Skin skin(Text(s, "name", where));
            // IndexOf reads a data member called name, while Skin offers a method, so the search
            // is written out here.
            for (const Skin& other : _skins)
                if (other.name() == skin.name())
                    Fail(Join(where, "name"), "a second skin named \"" + skin.name() + "\"");
            if (const json* slots = Find(s, "attachments")) {
                const std::string swhere = Join(where, "attachments");
                Object(*slots, swhere);
                // Two levels of objects: slot name, then attachment name, then the attachment
                // itself. The same attachment name may appear under several slots, since each is
                // stored with its slot index.
                for (auto slotIt = slots->begin(); slotIt != slots->end(); ++slotIt) {
                    const std::string slotWhere = Join(swhere, slotIt.key());
                    // Without a "slots" section the list is empty and any slot named in a skin
                    // fails.
                    const int slot = IndexOf(_slots, slotIt.key());
                    if (slot < 0) Fail(slotWhere, "no slot named \"" + slotIt.key() + "\"");
                    Object(*slotIt, slotWhere);
                    for (auto att = slotIt->begin(); att != slotIt->end(); ++att)
                        skin.Set(slot, ReadAttachment(att.key(), *att, Join(slotWhere, att.key())));
                }
            }
            _skins.push_back(std::move(skin));
        }
    }

    // The name comes from the key in the file, and it is what slots and animation keys refer to.
    // The sprite is a separate, required text that may differ from it; whether such a sprite
    // exists is not checked here.
    SpriteAttachment ReadAttachment(const std::string& name, const json& j, const std::string& where) const {
        Object(j, where);
        CheckKeys(j, where, {"sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"});
        SpriteAttachment a;
        a.name = name;
        a.sprite = Text(j, "sprite", where);
        a.x = Number(j, "x", where, 0.0f);
        a.y = Number(j, "y", where, 0.0f);
        a.rotation = Number(j, "rotation", where, 0.0f);
        a.scaleX = Number(j, "scaleX", where, 1.0f);
        a.scaleY = Number(j, "scaleY", where, 1.0f);
        a.width = Number(j, "width", where, 0.0f);
        a.height = Number(j, "height", where, 0.0f);
        if (a.width < 0.0f) Fail(Join(where, "width"), "must not be negative");
        if (a.height < 0.0f) Fail(Join(where, "height"), "must not be negative");
        a.color = Color(j, "color", where, Rgba{});
        return a;
    }

    // One skin is enough. An attachment may belong to a single outfit, and with other skins the
    // slot then shows nothing unless the default skin has it.
    bool AnySkinHas(int slot, std::string_view attachment) const {
        for (const Skin& s : _skins)
            if (s.Has(slot, attachment)) return true;
        return false;
    }

    // A slot that shows an attachment no skin provides would stay empty: a typo in the file.
    void CheckSetupAttachments() const {
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            const SlotData& slot = _slots[i];
            if (!slot.attachment.empty() && !AnySkinHas(static_cast<int>(i), slot.attachment))
                Fail(Join(Index("slots", i), "attachment"),
                     "no skin has an attachment \"" + slot.attachment + "\" for slot \"" + slot.name + "\"");
        }
    }

    // ---- animations -----------------------------------------------------------------------

    std::vector<Animation> ReadAnimations(const json& anims) {
        Object(anims, "animations");
        std::vector<RawAnimation> raw;
        // All entries are read before any is merged, so "extends" may name an animation that comes
        // later in the file.
        for (auto it = anims.begin(); it != anims.end(); ++it) raw.push_back(ReadAnimation(it.key(), *it));
        std::vector<Animation> out;
        out.reserve(raw.size());
        for (const RawAnimation& r : raw) {
            // A new chain for each animation: sharing a base with another one is fine, only
            // meeting itself again is an error.
            std::vector<std::string> chain;
            RawAnimation merged = Resolve(r, raw, chain);
            std::vector<Animation::BoneTimeline> bones;
            std::vector<Animation::SlotTimeline> slots;
            // The map key is dropped without loss, as each timeline carries its own index.
            for (auto& [index, t] : merged.bones) bones.push_back(std::move(t));
            for (auto& [index, t] : merged.slots) slots.push_back(std::move(t));
            Animation animation(r.name, std::move(bones), std::move(slots), merged.duration.value_or(0.0f));
            // Checked on the merged result, because either side may bring the late key or the
            // duration. A duration of 1.0 with a last key at 1.5 fails; without any duration there
            // is nothing to compare.
            if (merged.duration && *merged.duration < animation.LastKeyTime()) {
                const std::string last = std::to_string(animation.LastKeyTime());
                // Tells whose length is too short: the animation's own, or one inherited from the
                // animation it extends. The error then points to the entry that has to change.
                if (r.duration)
                    Fail(Join(r.where, "duration"), "shorter than the animation's last key at " + last + " s");
                Fail(r.where,
                     "a key at " + last + " s lies beyond the duration it takes over from \"" + r.extends + "\"");
            }
            out.push_back(std::move(animation));
        }
        return out;
    }

    // The animation's own timelines laid over those of the animation it extends.
    RawAnimation Resolve(const RawAnimation& r, const std::vector<RawAnimation>& all,
                         std::vector<std::string>& chain) const {
        // End of the recursion: an animation that extends nothing is its own result.
        if (r.extends.empty()) return r;
        // Must come before the recursive call, which would not end otherwise. If a extends b and b
        // extends a, the chain holds a, then a and b, and the third call finds a again and fails.
        for (const std::string& seen : chain)
            if (seen == r.name) Fail(Join(r.where, "extends"), "the animations extend each other in a circle");
        chain.push_back(r.name);
        const RawAnimation* base = nullptr;
        for (const RawAnimation& a : all)
            if (a.name == r.extends) base = &a;
        if (!base) Fail(Join(r.where, "extends"), "no animation named \"" + r.extends + "\"");
        // The base is merged with its own base first, so inheritance works over several levels and
        // the nearest animation wins.
        RawAnimation merged = Resolve(*base, all, chain);
        for (const auto& [index, own] : r.bones) {
            // Finds the base's timeline for this bone, or adds an empty one with the right index
            // when the base does not key it.
            Animation::BoneTimeline& t =
                merged.bones.try_emplace(index, Animation::BoneTimeline{index, {}, {}, {}}).first->second;
            // Each property is replaced as a whole, never key by key. If the base keys rotate and
            // scale on a bone and this animation keys only rotate, the base's scale stays. An
            // empty list counts as not keyed, so it cannot remove what the base has.
            if (!own.rotate.empty()) t.rotate = own.rotate;
            if (!own.translate.empty()) t.translate = own.translate;
            if (!own.scale.empty()) t.scale = own.scale;
        }
        for (const auto& [index, own] : r.slots) {
            Animation::SlotTimeline& t =
                merged.slots.try_emplace(index, Animation::SlotTimeline{index, {}, {}}).first->second;
            if (!own.color.empty()) t.color = own.color;
            if (!own.attachment.empty()) t.attachment = own.attachment;
        }
        // The merged value began as a copy of the base, so its identity has to be set back to the
        // extending animation.
        merged.name = r.name;
        merged.where = r.where;
        merged.extends.clear();
        // An explicit length carries over unless the extending animation sets its own.
        if (r.duration) merged.duration = r.duration;
        return merged;
    }

    RawAnimation ReadAnimation(const std::string& name, const json& j) const {
        RawAnimation r;
        r.name = name;
        r.where = Join("animations", name);
        Object(j, r.where);
        CheckKeys(j, r.where, {"bones", "slots", "extends", "duration"});
        r.extends = OptionalText(j, "extends", Join(r.where, "extends"), "");
        // Looks for the key first, so that a file without it leaves the optional unset and does
        // not store the fallback 0.
        if (Find(j, "duration")) {
            r.duration = Number(j, "duration", r.where, 0.0f);
            if (*r.duration < 0.0f) Fail(Join(r.where, "duration"), "must not be negative");
        }
        if (const json* bones = Find(j, "bones")) {
            const std::string where = Join(r.where, "bones");
            Object(*bones, where);
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                const std::string bwhere = Join(where, it.key());
                const int bone = IndexOf(_bones, it.key());
                if (bone < 0) Fail(bwhere, "no bone named \"" + it.key() + "\"");
                Object(*it, bwhere);
                CheckKeys(*it, bwhere, {"rotate", "translate", "scale"});
                Animation::BoneTimeline t{bone, {}, {}, {}};
                // A component left out of a key takes the default given here: 0 for rotation and
                // translation, 1 for scale. A scale key with only "x": 2 therefore means (2, 1).
                if (const json* k = Find(*it, "rotate"))
                    t.rotate = ReadKeys(*k, Join(bwhere, "rotate"), {{"value", 0.0f}});
                if (const json* k = Find(*it, "translate"))
                    t.translate = ReadKeys(*k, Join(bwhere, "translate"), {{"x", 0.0f}, {"y", 0.0f}});
                if (const json* k = Find(*it, "scale"))
                    t.scale = ReadKeys(*k, Join(bwhere, "scale"), {{"x", 1.0f}, {"y", 1.0f}});
                r.bones[bone] = std::move(t);
            }
        }
        if (const json* slots = Find(j, "slots")) {
            const std::string where = Join(r.where, "slots");
            Object(*slots, where);
            for (auto it = slots->begin(); it != slots->end(); ++it) {
                const std::string swhere = Join(where, it.key());
                const int slot = IndexOf(_slots, it.key());
                if (slot < 0) Fail(swhere, "no slot named \"" + it.key() + "\"");
                Object(*it, swhere);
                CheckKeys(*it, swhere, {"color", "attachment"});
                Animation::SlotTimeline t{slot, {}, {}};
                if (const json* k = Find(*it, "color")) t.color = ReadColorKeys(*k, Join(swhere, "color"));
                // Takes the slot index as well, because each name is checked against the
                // attachments the skins have for that slot.
                if (const json* k = Find(*it, "attachment"))
                    t.attachment = ReadAttachmentKeys(*k, Join(swhere, "attachment"), slot);
                r.slots[slot] = std::move(t);
            }
        }
        return r;
    }

    // Equal times pass, so times of 0, 0.5, 0.5, 1 are accepted, while 0, 0.5, 0.3 fail at the
    // third key. An omitted time counts as 0 and so works only while the previous key is at 0 too.
    // Keyframes::Evaluate searches by time and needs this order.
    float KeyTime(const json& key, const std::string& where, float previous) const {
        const float time = Number(key, "time", where, 0.0f);
        if (time < 0.0f) Fail(Join(where, "time"), "must not be negative");
        if (time < previous) Fail(Join(where, "time"), "keys must be listed in time order");
        return time;
    }

    // Without a "curve" the blend is linear. An unknown word, a list of another length or any
    // other kind of value falls through to the error at the end.
    Curve ReadCurve(const json& key, const std::string& where) const {
        const json* c = Find(key, "curve");
        if (!c) return Curve::Linear();
        const std::string cwhere = Join(where, "curve");
        if (c->is_string()) {
            if (*c == "linear") return Curve::Linear();
            if (*c == "stepped") return Curve::Stepped();
        } else if (c->is_array() && c->size() == 4) {
            float v[4];
            for (std::size_t i = 0; i < 4; ++i) {
                // Tested before the conversion so that the message shows the whole form expected,
                // not just one bad element.
                if (!(*c)[i].is_number()) Fail(cwhere, "expected four numbers [cx1, cy1, cx2, cy2]");
                v[i] = As<float>((*c)[i], cwhere);
            }
            try {
                // Control points that the curve refuses come back as std::invalid_argument and are
                // reported at the "curve" field.
                return Curve::Bezier(v[0], v[1], v[2], v[3]);
            } catch (const std::invalid_argument& e) {
                Fail(cwhere, e.what());
            }
        }
        Fail(cwhere, "expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    }

    // Keys whose components are named numbers with defaults, e.g. {"x", 0}, {"y", 0}.
    Keyframes ReadKeys(const json& list, const std::string& where,
                       std::initializer_list<std::pair<std::string_view, float>> components) const {
        List(list, where);
        Keyframes keys;
        float previous = 0.0f;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string kwhere = Index(where, i);
            const json& k = Object(list[i], kwhere);
            // CheckKeys takes a fixed list, but the allowed names here depend on the components,
            // so the test is made by hand.
            for (auto it = k.begin(); it != k.end(); ++it) {
                bool known = it.key() == "time" || it.key() == "curve";
                for (const auto& [name, fallback] : components) known = known || it.key() == name;
                if (!known) Fail(Join(kwhere, it.key()), "no such field");
            }
            Keyframes::Key key;
            // Sets the key's time and also the lower limit for the next key.
            key.time = previous = KeyTime(k, kwhere, previous);
            std::size_t c = 0;
            // The order of the components decides the place: for translate, x goes to value[0] and
            // y to value[1], and the other places stay 0. Value has four places, so callers may
            // pass at most four components.
            for (const auto& [name, fallback] : components) key.value[c++] = Number(k, name, kwhere, fallback);
            key.curve = ReadCurve(k, kwhere);
            keys.Add(key);
        }
        return keys;
    }

    Keyframes ReadColorKeys(const json& list, const std::string& where) const {
        List(list, where);
        Keyframes keys;
        float previous = 0.0f;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string kwhere = Index(where, i);
            const json& k = Object(list[i], kwhere);
            CheckKeys(k, kwhere, {"time", "color", "curve"});
            // Color would quietly return its fallback, opaque white, for an absent key, so
            // presence is checked first.
            Required(k, "color", kwhere);
            const Rgba c = Color(k, "color", kwhere, Rgba{});
            Keyframes::Key key;
            key.time = previous = KeyTime(k, kwhere, previous);
            // Components are stored as red, green, blue, alpha, and code that reads the key must
            // use the same order.
            key.value = {c.r, c.g, c.b, c.a};
            key.curve = ReadCurve(k, kwhere);
            keys.Add(key);
        }
        return keys;
    }

    std::vector<Animation::AttachmentKey> ReadAttachmentKeys(const json& list, const std::string& where,
                                                             int slot) const {
        List(list, where);
        std::vector<Animation::AttachmentKey> keys;
        float previous = 0.0f;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string kwhere = Index(where, i);
            const json& k = Object(list[i], kwhere);
            CheckKeys(k, kwhere, {"time", "name"});
            // The name must be written even to show nothing: null does that, while leaving it out
            // or giving an empty text is an error.
            const json& name = Required(k, "name", kwhere);
            Animation::AttachmentKey key;
            key.time = previous = KeyTime(k, kwhere, previous);
            if (!name.is_null()) {
                if (!name.is_string() || name.get_ref<const std::string&>().empty())
                    Fail(Join(kwhere, "name"),
                         "expected an attachment name, or null for none, got " + JsonValueText(name));
                key.name = name.get<std::string>();
                // Needs the skins to be read already. As with the setup attachments, one skin that
                // has the name is enough.
                if (!AnySkinHas(slot, key.name))
                    Fail(Join(kwhere, "name"), "no skin has an attachment \"" + key.name + "\" for slot \"" +
                                                   _slots[static_cast<std::size_t>(slot)].name + "\"");
            }
            keys.push_back(std::move(key));
        }
        return keys;
    }

    // Works for types with a data member called name, here bones and slots. The position found is
    // what slots and timelines store, so these lists must not be reordered afterwards.
    template <class T>
    static int IndexOf(const std::vector<T>& items, std::string_view name) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // A reference, not a copy: the path given to the constructor must outlive the reader, as it
    // does for the temporary in SkeletonJson::Read.
    const std::string& _path;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<Skin> _skins;
};

}  // namespace

// Makes a new Reader for each call, so nothing collected from one file reaches the next.
SkeletonData SkeletonJson::Read(const nlohmann::json& json, const std::string& path) { return Reader(path).Read(json); }

}  // namespace engine
