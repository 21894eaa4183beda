// The engine's lists of components per class behind FindObjectsOfType and FindObjectOfType:
// they must answer as a walk of the scenes would, in its order, through every change of the
// hierarchy, of activation and of the components themselves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

class IndexBase : public engine::Component {
public:
    std::function<void(IndexBase&)> onDisable, onDestroy, onUpdate;

protected:
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};
class IndexSub : public IndexBase {};
class IndexOther : public engine::Component {};
// Not registered by name: found through its own class's group.
class IndexLocal : public IndexBase {};
class IndexLateLocal : public IndexBase {};

REGISTER_COMPONENT(IndexBase, engine::Component);
REGISTER_COMPONENT(IndexSub, IndexBase);
REGISTER_COMPONENT(IndexOther, engine::Component);

template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> names;
    for (T* t : found) names.push_back(t->gameObject().name());
    return names;
}

using Strings = std::vector<std::string>;

TEST(ComponentIndexTest, AnswersFollowSceneOrderAcrossClassesMovesAndScenes) {
    engine::Engine eng;
    auto& kept = eng.CreateObject("Kept");  // made first, but the kept scene comes last
    kept.AddComponent<IndexSub>();
    eng.DontDestroyOnLoad(kept);
    auto& a = eng.CreateObject("A");
    a.AddComponent<IndexOther>();
    auto& b = eng.CreateObject("B");
    b.AddComponent<IndexSub>();
    auto& c = eng.CreateObject("C", &a);
    c.AddComponent<IndexLocal>();
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"C", "B", "Kept"}));

    // A component added later to an earlier object, an object moved up under another, a root
    // moved into the kept scene: each answer is in the order of the scenes as they are now.
    a.AddComponent<IndexBase>();
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"A", "C", "B", "Kept"}));
    b.SetParent(&c);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"A", "C", "B", "Kept"}));
    c.SetParent(nullptr);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"A", "C", "B", "Kept"}));
    a.SetParent(&b);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"C", "B", "A", "Kept"}));
    eng.DontDestroyOnLoad(c);  // with its child B, and B's child A
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"Kept", "C", "B", "A"}));
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexSub>()), (Strings{"Kept", "B"}));
    EXPECT_EQ(eng.FindObjectOfType<IndexLocal>(), c.GetComponent<IndexLocal>());
    EXPECT_EQ(eng.FindObjectsOfType<IndexOther>().size(), 1u);
    // Two components of one class on one object keep the object's order.
    auto& second = b.AddComponent<IndexSub>();
    const auto subs = eng.FindObjectsOfType<IndexSub>();
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[2], &second);
    EXPECT_EQ(eng.FindObjectsOfType<engine::Component>().size(), 6u);
}

TEST(ComponentIndexTest, InactiveObjectsAreSkippedWithWhatIsBelowThemUntilSwitchedOnAgain) {
    engine::Engine eng;
    auto& root = eng.CreateObject("Root");
    auto& parent = eng.CreateObject("Parent", &root);
    parent.AddComponent<IndexBase>();
    auto& child = eng.CreateObject("Child", &parent);
    child.AddComponent<IndexBase>();
    auto& after = eng.CreateObject("After");
    auto& disabled = after.AddComponent<IndexBase>();
    disabled.setEnabled(false);  // a switched-off component of an active object is still found

    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"Parent", "Child", "After"}));
    root.SetActive(false);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"After"}));
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>(true)), (Strings{"Parent", "Child", "After"}));
    EXPECT_EQ(eng.FindObjectOfType<IndexBase>()->gameObject().name(), "After");
    EXPECT_EQ(eng.FindObjectOfType<IndexBase>(true)->gameObject().name(), "Parent");
    root.SetActive(true);
    child.SetActive(false);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"Parent", "After"}));
    child.SetActive(true);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"Parent", "Child", "After"}));

    // While the parent switches off, its children still say they are active; a search from the
    // parent's OnDisable skips them all the same.
    Strings seen;
    parent.GetComponent<IndexBase>()->onDisable = [&](IndexBase& self) {
        seen = Names(self.engine().FindObjectsOfType<IndexBase>());
    };
    parent.SetActive(false);
    EXPECT_EQ(seen, (Strings{"After"}));
}

TEST(ComponentIndexTest, DestroyedComponentsLeaveTheAnswersAndTheListsStayWhole) {
    engine::Engine eng;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(&eng.CreateObject("O" + std::to_string(i)));
        objects.back()->AddComponent<IndexBase>();
    }
    // Destroyed in a frame while the answer is walked: everything in it stays there until the
    // frame ends, a new search leaves out what waits to go.
    auto& runner = eng.CreateObject("Runner").AddComponent<IndexSub>();
    std::size_t foundAfter = 0;
    runner.onUpdate = [&](IndexBase& self) {
        for (IndexBase* c : self.engine().FindObjectsOfType<IndexBase>()) {
            const std::string& name = c->gameObject().name();
            if (name != "Runner" && std::stoi(name.substr(1)) % 4 != 0) self.engine().Destroy(c->gameObject());
        }
        foundAfter = self.engine().FindObjectsOfType<IndexBase>().size();
        self.onUpdate = nullptr;
    };
    eng.Tick(0.02f);
    EXPECT_EQ(foundAfter, 101u);  // objects waiting to go keep their components until the frame ends
    Strings expected;
    for (int i = 0; i < 100; i += 4) expected.push_back("O" + std::to_string(i));
    expected.push_back("Runner");
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), expected);

    // A destroyed component leaves at once. Objects destroyed together go one after the other:
    // the hooks of each see those before it freed and itself still there.
    eng.Destroy(*objects[4]->GetComponent<IndexBase>());
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), expected);
    std::vector<std::size_t> counts;
    runner.onUpdate = [&](IndexBase& self) {
        for (int i = 8; i < 100; i += 4) {
            auto* c = objects[static_cast<std::size_t>(i)]->GetComponent<IndexBase>();
            c->onDestroy = [&](IndexBase& gone) {
                counts.push_back(gone.engine().FindObjectsOfType<IndexBase>(true).size());
            };
            self.engine().Destroy(c->gameObject());
        }
        self.onUpdate = nullptr;
    };
    eng.Tick(0.02f);
    ASSERT_EQ(counts.size(), 23u);
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], 25u - i);
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"O0", "Runner"}));

    // A scene replaced: what it held is gone, the next one's components are found.
    eng.LoadSceneFromJson("Next", R"({ "objects": [ { "id": 1, "name": "New",
        "components": [ { "type": "IndexSub" } ] } ] })",
                          "Next.json");
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"New"}));
    for (int i = 0; i < 3; ++i) eng.CreateObject("Later").AddComponent<IndexBase>();
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>()), (Strings{"New", "Later", "Later", "Later"}));
}

TEST(ComponentIndexTest, AClassSeenOnlyAfterASearchOrGoneBeforeOneIsStillFound) {
    engine::Engine eng;
    EXPECT_TRUE(eng.FindObjectsOfType<IndexBase>().empty());
    auto& first = eng.CreateObject("First");
    eng.Destroy(first.AddComponent<IndexLateLocal>());  // its class had no member at the next search
    EXPECT_EQ(eng.FindObjectOfType<IndexBase>(), nullptr);
    auto& later = eng.CreateObject("Later").AddComponent<IndexLateLocal>();
    EXPECT_EQ(eng.FindObjectOfType<IndexBase>(), &later);
    EXPECT_EQ(eng.FindObjectOfType<IndexOther>(), nullptr);
    EXPECT_EQ(eng.FindObjectsOfType<IndexLateLocal>(), (std::vector<IndexLateLocal*>{&later}));
}

TEST(ComponentIndexTest, AnAsynchronouslyLoadedSceneIsFoundOnlyOnceItIsTheActiveOne) {
    engine::Engine eng;
    eng.CreateObject("Old").AddComponent<IndexBase>();
    auto load = eng.LoadSceneAsyncFromJson("Next", R"({ "objects": [ { "id": 1, "name": "New",
        "components": [ { "type": "IndexBase" } ] } ] })",
                                           "Next.json");
    eng.Tick(0.02f);
    ASSERT_FALSE(load->isDone());
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>(true)), (Strings{"Old"})) << "built, not yet active";
    eng.Tick(0.02f);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(Names(eng.FindObjectsOfType<IndexBase>(true)), (Strings{"New"}));
}

}  // namespace
