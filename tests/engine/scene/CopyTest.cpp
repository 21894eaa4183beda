/*
 * Copies live objects and writes scenes back to JSON, checking that nothing is lost or wrongly
 * linked on the way. One template serves three of the tests: its references point inside the
 * copied subtree, back up it and out of it, which are the cases a copy must tell apart. The last
 * test checks only the text form of numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SceneTestComponents.h"
#include "engine/scene/SceneSerializer.h"

namespace {

using scene_test::Recorder;

// A worker template whose parts point at each other and at a shared object outside it.
const char* kTemplate = R"({ "scene": "C", "objects": [
    { "id": 1, "name": "Shared", "components": [ { "type": "Recorder", "fields": { "_value": 99 } } ] },
    { "id": 2, "name": "Worker", "children": [3], "transform": { "position": [1, 2, -0.5] },
      "components": [ { "type": "Recorder", "fields": { "_value": 7, "_label": "w", "_flag": true,
          "_other": { "ref": 3 }, "_target": { "ref": 1 }, "_others": [ { "ref": 2 }, { "ref": 1, "component": "Recorder" } ],
          "_actions": [ { "target": { "ref": 3 }, "component": "Recorder", "method": "Add", "argument": 5 } ] } } ] },
    { "id": 3, "name": "Bar", "components": [ { "type": "Recorder", "fields": { "_speed": 2.5, "_other": { "ref": 2 } } } ] } ] })";

TEST(CopyTest, ReferencesInsideTheCopyPointAtTheCopiesOthersAreKept) {
    engine::Engine eng;
    eng.LoadSceneFromJson("C", kTemplate, "C.json");
    engine::GameObject& worker = *eng.activeScene().Find("Worker");
    engine::GameObject& shared = *eng.activeScene().Find("Shared");
    // The second argument becomes the parent of the copy. Shared is thus both the new parent and
    // the target of a reference that must not be remapped.
    engine::GameObject& copy = eng.Instantiate(worker, &shared);

    auto* w = copy.GetComponent<Recorder>();
    auto* bar = copy.child(0).GetComponent<Recorder>();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w->_value, 7);
    EXPECT_EQ(w->_label, "w");
    EXPECT_TRUE(w->_flag);
    EXPECT_FLOAT_EQ(bar->_speed, 2.5f);
    EXPECT_EQ(w->_other, bar);       // inside: remapped
    EXPECT_EQ(bar->_other, w);       // back reference: remapped
    EXPECT_EQ(w->_target, &shared);  // outside: kept
    ASSERT_EQ(w->_others.size(), 2u);
    // The file gives only object 2 here, with no component name, and the entry still resolves to
    // the Recorder on that object, in the copy to the copy's own.
    EXPECT_EQ(w->_others[0], w);
    EXPECT_EQ(w->_others[1], shared.GetComponent<Recorder>());
    EXPECT_EQ(w->_actions.at(0).target, &copy.child(0));
    EXPECT_EQ(copy.localPosition(), (engine::Vec3{1, 2, -0.5f}));
    EXPECT_EQ(copy.parent(), &shared);
    EXPECT_TRUE(w->awoken());

    // The action calls Add with 5 on its target. Had the copy kept the old target, the original
    // Bar would count the 5 and the copy's Bar would stay at 0.
    w->_actions[0].Invoke();
    EXPECT_EQ(bar->calls, 5);
    EXPECT_EQ(worker.child(0).GetComponent<Recorder>()->calls, 0);
}

TEST(CopyTest, AnInfiniteNumberOfALiveObjectIsCopiedAsItIs) {
    // Files never hold one, but a live object may: the copy is not refused for it.
    engine::Engine eng;
    eng.LoadSceneFromJson("C", kTemplate, "C.json");
    engine::GameObject& bar = *eng.activeScene().Find("Worker/Bar");
    bar.GetComponent<Recorder>()->_speed = std::numeric_limits<float>::infinity();
    bar.transform().localRotation = -std::numeric_limits<float>::infinity();
    engine::GameObject& copy = eng.Instantiate(bar);
    EXPECT_EQ(copy.GetComponent<Recorder>()->_speed, std::numeric_limits<float>::infinity());
    EXPECT_EQ(copy.transform().localRotation, -std::numeric_limits<float>::infinity());
}

TEST(CopyTest, WrittenSceneReadsBackTheSame) {
    engine::Engine eng;
    eng.LoadSceneFromJson("C", kTemplate, "C.json");
    const nlohmann::json first = engine::SceneSerializer::Write(eng.activeScene());
    // Loaded under another file name, so the comparison also shows that this name doesn't reach
    // the written scene.
    eng.LoadSceneFromJson("C", first.dump(), "C2.json");
    EXPECT_EQ(engine::SceneSerializer::Write(eng.activeScene()), first);
}

TEST(CopyTest, FloatsAreWrittenInTheirShortestForm) {
    // Widened to double, 0.4f is about 0.4000000059604645, and a plain dump would write all those
    // digits. The short form expected here still reads back as the same float.
    EXPECT_EQ(nlohmann::json(engine::FieldVisitor::ShortestDouble(0.4f)).dump(), "0.4");
    EXPECT_EQ(nlohmann::json(engine::FieldVisitor::ShortestDouble(-2.05f)).dump(), "-2.05");
}

}  // namespace
