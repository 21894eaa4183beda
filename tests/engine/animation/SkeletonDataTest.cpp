/*
 * Checks how skeleton data is built from JSON: what a valid rig turns into, how one animation
 * extends another, what is rejected and how files are loaded through the resource store. Every
 * test starts from the JSON of one shared test rig and edits a copy where it needs another shape.
 * In the built data bones and slots are referred to by index, while skins and animations are found
 * by name. Errors arrive as ResourceError, with a message that holds the resource's path and the
 * path of the field.
 */
#include "engine/animation/SkeletonData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/TestSkeletons.h"
#include "engine/resources/ResourceStore.h"
#include "engine/store/TempFolder.h"

namespace {

using engine::ResourceError;
using engine::SkeletonData;
using nlohmann::json;

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsAndAnimations) {
    const SkeletonData data = SkeletonData::FromJson(engine::test::RigJson(), "Tests/rig");
    EXPECT_EQ(data.name(), "Tests/rig") << "the path names a skeleton without a name of its own";
    ASSERT_EQ(data.bones().size(), 3u);
    // A parent is an index into the same list and smaller than the child's own, as a parent has to
    // be listed first. The hand hangs on the arm, which hangs on the root.
    EXPECT_EQ(data.bones()[1].parent, 0);
    EXPECT_EQ(data.bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data.bones()[1].rotation, 90.0f);
    EXPECT_FLOAT_EQ(data.bones()[1].length, 2.0f);
    EXPECT_FLOAT_EQ(data.bones()[1].scaleX, 1.0f) << "scale defaults to 1";
    ASSERT_EQ(data.slots().size(), 2u);
    EXPECT_EQ(data.slots()[1].bone, 2);
    EXPECT_EQ(data.slots()[1].attachment, "fist");
    // A colour byte is divided by 255, so 128 gives about 0.502 and not exactly one half.
    EXPECT_NEAR(data.slots()[1].color.a, 128.0f / 255.0f, 1e-6f);

    ASSERT_EQ(data.skins().size(), 2u);
    // The loader moves the default skin to the front, as the rig's JSON lists "red" first. So
    // skins[0] in the field names of the error cases below is red, while skins()[0] here is the
    // default.
    EXPECT_EQ(data.skins()[0].name(), "default") << "the default skin leads the list";
    EXPECT_EQ(data.skins()[1].name(), "red");
    ASSERT_NE(data.defaultSkin(), nullptr);
    // Attachments are looked up by slot index and name; 1 is the hand slot.
    const engine::SpriteAttachment* fist = data.defaultSkin()->Find(1, "fist");
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(fist->sprite, "fist");
    EXPECT_FLOAT_EQ(fist->scaleX, 2.0f);
    EXPECT_EQ(data.FindSkin("red")->Find(1, "fist")->sprite, "red_fist");
    EXPECT_EQ(data.FindSkin("red")->Find(1, "open"), nullptr) << "a skin holds only what it lists";

    ASSERT_NE(data.FindAnimation("spin"), nullptr);
    EXPECT_FLOAT_EQ(data.FindAnimation("spin")->duration(), 1.0f) << "duration is the last key's time";
    EXPECT_FLOAT_EQ(data.FindAnimation("wave")->duration(), 0.5f);
    EXPECT_FLOAT_EQ(data.FindAnimation("fade")->duration(), 2.0f);
    EXPECT_FLOAT_EQ(data.FindAnimation("empty")->duration(), 0.0f);
    EXPECT_EQ(data.FindAnimation("missing"), nullptr);
    // Bones and slots answer with an index, or -1 when unknown, while a missing animation is a
    // null pointer.
    EXPECT_EQ(data.FindBone("hand"), 2);
    EXPECT_EQ(data.FindSlot("nope"), -1);
}

TEST(SkeletonDataTest, ExtendsCopiesTimelinesAndReplacesWhatItKeys) {
    json j = engine::test::RigJson();
    // Adds a scale, which spin does not key, and a slot timeline, so all of spin's rotation should
    // stay.
    j["animations"]["spin_open"] = json::parse(R"({ "extends": "spin",
        "bones": { "arm": { "scale": [ { "time": 0, "x": 2, "y": 2 } ] } },
        "slots": { "hand": { "attachment": [ { "time": 0, "name": "open" } ] } } })");
    // Keys the arm's rotation again, with one key at time 0. The duration of 3 must come from the
    // explicit field, as that key alone would give 0.
    j["animations"]["slow_spin"] = json::parse(R"({ "extends": "spin", "duration": 3,
        "bones": { "arm": { "rotate": [ { "time": 0, "value": 45 } ] } } })");
    // An extension of an extension that adds nothing, so what it has must have come through the
    // chain.
    j["animations"]["slow_spin_open"] = json::parse(R"({ "extends": "slow_spin" })");
    const SkeletonData data = SkeletonData::FromJson(j, "Tests/rig");

    const engine::Animation& open = *data.FindAnimation("spin_open");
    EXPECT_FLOAT_EQ(open.duration(), 1.0f);
    // One timeline, not two: the scale joins the rotation copied for the same bone.
    ASSERT_EQ(open.boneTimelines().size(), 1u);
    EXPECT_EQ(open.boneTimelines()[0].rotate.keys().size(), 3u) << "copied from spin";
    EXPECT_EQ(open.boneTimelines()[0].scale.keys().size(), 1u) << "added by spin_open";
    ASSERT_EQ(open.slotTimelines().size(), 1u);
    EXPECT_EQ(open.slotTimelines()[0].attachment[0].name, "open");

    const engine::Animation& slow = *data.FindAnimation("slow_spin");
    EXPECT_FLOAT_EQ(slow.duration(), 3.0f);
    // Replacement is by whole property: the new list of one key takes the place of spin's three
    // and is not merged with them.
    ASSERT_EQ(slow.boneTimelines()[0].rotate.keys().size(), 1u) << "its own rotation replaces spin's";
    EXPECT_FLOAT_EQ(slow.boneTimelines()[0].rotate.keys()[0].value[0], 45.0f);
    EXPECT_FLOAT_EQ(data.FindAnimation("slow_spin_open")->duration(), 3.0f) << "an explicit duration carries over";
    EXPECT_EQ(data.FindAnimation("spin")->boneTimelines()[0].scale.keys().size(), 0u) << "the base is unchanged";
}

// One way to spoil the rig: `change` edits a valid copy, so the error it causes is the sole one to
// find.
struct BadCase {
    std::string what;
    std::function<void(json&)> change;
    std::string field;    // the field the message names
    std::string problem;  // part of the explanation
};

TEST(SkeletonDataTest, BadDataNamesTheFileAndTheField) {
    // Field names are paths into the file: list items by position, such as bones[1], and object
    // members by key, such as animations.spin.bones.arm. The cases go from bones through slots and
    // skins to animations and end with a typo at the top level.
    const std::vector<BadCase> cases = {
        {"no bones", [](json& j) { j.erase("bones"); }, "field 'bones'", "missing"},
        {"empty bones", [](json& j) { j["bones"] = json::array(); }, "field 'bones'", "at least one bone"},
        {"unknown parent", [](json& j) { j["bones"][1]["parent"] = "spine"; }, "field 'bones[1].parent'",
         "no bone named \"spine\""},
        {"parent listed later", [](json& j) { j["bones"][1]["parent"] = "hand"; }, "field 'bones[1].parent'",
         "listed before"},
        {"root with a parent", [](json& j) { j["bones"][0]["parent"] = "arm"; }, "field 'bones[0].parent'", "root"},
        {"second root", [](json& j) { j["bones"][2].erase("parent"); }, "field 'bones[2].parent'",
         "only the first bone"},
        {"duplicate bone", [](json& j) { j["bones"][2]["name"] = "arm"; }, "field 'bones[2].name'", "a second bone"},
        {"number as text", [](json& j) { j["bones"][1]["x"] = "1"; }, "field 'bones[1].x'",
         "expected a number, got \"1\""},
        // The same checked conversions as scenes and configuration: no number turns infinite.
        {"number beyond a float", [](json& j) { j["bones"][1]["x"] = 1e39; }, "field 'bones[1].x'", "got 1e+39"},
        {"curve beyond a float",
         [](json& j) {
             // The four numbers are the two control points, time before value. The second is a
             // value and may overshoot, but 1e39 lies beyond the largest float, about 3.4e38.
             j["animations"]["spin"]["bones"]["arm"]["rotate"][0]["curve"] = {0.5, 1e39, 0.5, 1};
         },
         "field 'animations.spin.bones.arm.rotate[0].curve'", "got 1e+39"},
        {"name not a text", [](json& j) { j["bones"][1]["name"] = 3; }, "field 'bones[1].name'",
         "expected a text, got 3"},
        {"misspelt field", [](json& j) { j["bones"][1]["rotaton"] = 5; }, "field 'bones[1].rotaton'", "no such field"},
        {"negative length", [](json& j) { j["bones"][1]["length"] = -1; }, "field 'bones[1].length'", "negative"},
        {"slot on a missing bone", [](json& j) { j["slots"][0]["bone"] = "leg"; }, "field 'slots[0].bone'",
         "no bone named \"leg\""},
        {"bad colour", [](json& j) { j["slots"][1]["color"] = "#12"; }, "field 'slots[1].color'", "#RRGGBB"},
        {"colour not hex", [](json& j) { j["slots"][1]["color"] = "#GG0000"; }, "field 'slots[1].color'",
         "hexadecimal"},
        {"setup attachment nowhere", [](json& j) { j["slots"][0]["attachment"] = "torso"; },
         "field 'slots[0].attachment'", "no skin has an attachment \"torso\""},
        {"attachment without sprite", [](json& j) { j["skins"][1]["attachments"]["body"]["body"].erase("sprite"); },
         "field 'skins[1].attachments.body.body.sprite'", "missing"},
        {"skin for a missing slot", [](json& j) { j["skins"][0]["attachments"]["tail"] = json::object(); },
         "field 'skins[0].attachments.tail'", "no slot named \"tail\""},
        {"negative width", [](json& j) { j["skins"][0]["attachments"]["hand"]["fist"]["width"] = -2; },
         "field 'skins[0].attachments.hand.fist.width'", "negative"},
        {"duplicate skin", [](json& j) { j["skins"][0]["name"] = "default"; }, "field 'skins[1].name'",
         "a second skin"},
        {"animation of a missing bone", [](json& j) { j["animations"]["spin"]["bones"]["leg"] = json::object(); },
         "field 'animations.spin.bones.leg'", "no bone named \"leg\""},
        {"keys out of order", [](json& j) { j["animations"]["spin"]["bones"]["arm"]["rotate"][2]["time"] = 0.25; },
         "field 'animations.spin.bones.arm.rotate[2].time'", "time order"},
        {"negative time", [](json& j) { j["animations"]["spin"]["bones"]["arm"]["rotate"][0]["time"] = -1; },
         "field 'animations.spin.bones.arm.rotate[0].time'", "negative"},
        {"unknown curve", [](json& j) { j["animations"]["spin"]["bones"]["arm"]["rotate"][0]["curve"] = "smooth"; },
         "field 'animations.spin.bones.arm.rotate[0].curve'", "\"stepped\""},
        {"curve running backwards",
         [](json& j) {
             // The third number is the second control's time; at 1.5 it lies past the end of the
             // segment, which Curve::Bezier rejects too.
             j["animations"]["spin"]["bones"]["arm"]["rotate"][0]["curve"] = {0.5, 0, 1.5, 1};
         },
         "field 'animations.spin.bones.arm.rotate[0].curve'", "between 0 and 1"},
        {"key field misspelt", [](json& j) { j["animations"]["spin"]["bones"]["arm"]["rotate"][0]["angle"] = 3; },
         "field 'animations.spin.bones.arm.rotate[0].angle'", "no such field"},
        {"unknown property", [](json& j) { j["animations"]["spin"]["bones"]["arm"]["shear"] = json::array(); },
         "field 'animations.spin.bones.arm.shear'", "no such field"},
        {"attachment key unknown",
         [](json& j) { j["animations"]["wave"]["slots"]["hand"]["attachment"][0]["name"] = "palm"; },
         "field 'animations.wave.slots.hand.attachment[0].name'", "no skin has an attachment \"palm\""},
        {"colour key without colour",
         [](json& j) { j["animations"]["fade"]["slots"]["body"]["color"][0].erase("color"); },
         "field 'animations.fade.slots.body.color[0].color'", "missing"},
        {"extends a missing animation", [](json& j) { j["animations"]["spin"]["extends"] = "twirl"; },
         "field 'animations.spin.extends'", "no animation named \"twirl\""},
        {"extends in a circle",
         [](json& j) {
             // Both edits are needed to close the circle. The expected field is just .extends',
             // since either animation may be the one at which the circle is noticed.
             j["animations"]["spin"]["extends"] = "wave";
             j["animations"]["wave"]["extends"] = "spin";
         },
         ".extends'", "circle"},
        {"duration before the last key", [](json& j) { j["animations"]["spin"]["duration"] = 0.5; },
         "field 'animations.spin.duration'", "shorter"},
        {"top level typo", [](json& j) { j["animation"] = json::object(); }, "field 'animation'", "no such field"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh rig for each case, so that edits do not pile up.
        json j = engine::test::RigJson();
        c.change(j);
        try {
            SkeletonData::FromJson(j, "Characters/broken");
            ADD_FAILURE() << "no error";
        } catch (const ResourceError& e) {
            const std::string message = e.what();
            // rfind with position 0 can match at the very start and nowhere else, so this is a
            // test for the prefix.
            EXPECT_EQ(message.rfind("resource \"Characters/broken\": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(SkeletonDataTest, LoadsThroughTheResourceStoreOncePerFile) {
    engine::test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Characters");
    std::ofstream(folder.Path() / "Characters" / "rig.json") << engine::test::RigJson().dump(2);
    json broken = engine::test::RigJson();
    // The fault of one of the cases above, this time in a file: the error must keep the field's
    // name on its way through the store.
    broken["slots"][0]["bone"] = "leg";
    std::ofstream(folder.Path() / "Characters" / "broken.json") << broken.dump(2);

    engine::ResourceStore store(folder.Path());
    auto first = store.LoadAsset<SkeletonData>("Characters/rig");
    // Equal pointers, not equal contents: the second call hands back the object made by the first.
    // Paths are given without the .json ending.
    EXPECT_EQ(first, store.LoadAsset<SkeletonData>("Characters/rig")) << "shared by every user";
    EXPECT_EQ(first->bones().size(), 3u);
    try {
        store.LoadAsset<SkeletonData>("Characters/broken");
        ADD_FAILURE() << "no error";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Characters/broken"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("slots[0].bone"), std::string::npos) << e.what();
    }
}

}  // namespace
