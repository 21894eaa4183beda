// Finding components by type: registered types, their bases, interfaces and unregistered
// classes, in scene order; and the frame hooks reaching exactly the types that have them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

class ILookupTag {
public:
    virtual ~ILookupTag() = default;
    virtual std::string tag() const = 0;
};

// Counts its frame hooks; subclasses that do not override them must still be called.
class LookupBase : public engine::Component {
public:
    int fixedSteps = 0, updates = 0;

protected:
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }
};

// The interface sits after the component base, so reaching it moves the pointer.
class LookupTagged : public LookupBase, public ILookupTag {
public:
    std::string tag() const override { return "tagged " + gameObject().name(); }
};

class LookupPlain : public engine::Component {
public:
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};

// Not registered: found through the cast alone.
class LookupLocal : public LookupBase, public ILookupTag {
public:
    std::string tag() const override { return "local " + gameObject().name(); }
};

REGISTER_COMPONENT(LookupBase, engine::Component);
REGISTER_COMPONENT(LookupTagged, LookupBase);
REGISTER_COMPONENT(LookupPlain, engine::Component);

template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> names;
    for (T* t : found) names.push_back(dynamic_cast<engine::Component*>(t)->gameObject().name());
    return names;
}

std::vector<std::string> Tags(const std::vector<ILookupTag*>& found) {
    std::vector<std::string> tags;
    for (ILookupTag* t : found) tags.push_back(t->tag());
    return tags;
}

TEST(LookupTest, TypesBasesAndInterfacesAreFoundInSceneOrder) {
    engine::Engine eng;
    auto& a = eng.CreateObject("A");
    a.AddComponent<LookupPlain>();
    a.AddComponent<LookupTagged>();
    auto& b = eng.CreateObject("B", &a);
    b.AddComponent<LookupLocal>();
    auto& c = eng.CreateObject("C");
    c.AddComponent<LookupBase>();
    auto& d = eng.CreateObject("D", &c);
    d.AddComponent<LookupTagged>();
    d.SetActive(false);
    auto& kept = eng.CreateObject("Kept");
    kept.AddComponent<LookupTagged>();
    eng.DontDestroyOnLoad(kept);
    auto& e = eng.CreateObject("E");
    e.AddComponent<LookupPlain>();

    // Asked twice: the second answer comes from what the first one learnt about each type.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Names(eng.FindObjectsOfType<LookupBase>()), (std::vector<std::string>{"A", "B", "C", "Kept"}));
        EXPECT_EQ(Names(eng.FindObjectsOfType<LookupBase>(true)),
                  (std::vector<std::string>{"A", "B", "C", "D", "Kept"}));
        EXPECT_EQ(Tags(eng.FindObjectsOfType<ILookupTag>()),
                  (std::vector<std::string>{"tagged A", "local B", "tagged Kept"}));
        EXPECT_EQ(Names(eng.FindObjectsOfType<LookupPlain>()), (std::vector<std::string>{"A", "E"}));
        EXPECT_EQ(Names(eng.FindObjectsOfType<engine::Component>()).size(), 6u);
        EXPECT_EQ(a.GetComponent<ILookupTag>(), dynamic_cast<ILookupTag*>(a.components()[1].get()));
        EXPECT_EQ(a.GetComponent<LookupBase>(), a.components()[1].get());
        EXPECT_EQ(e.GetComponent<ILookupTag>(), nullptr);
        EXPECT_EQ(c.GetComponentInChildren<ILookupTag>(), nullptr) << "D is inactive";
        EXPECT_EQ(c.GetComponentInChildren<ILookupTag>(true)->tag(), "tagged D");
        EXPECT_EQ(eng.FindObjectOfType<ILookupTag>()->tag(), "tagged A");
        EXPECT_EQ(Names(a.GetComponentsInChildren<LookupBase>()), (std::vector<std::string>{"A", "B"}));
    }
    // A destroyed component is no longer found.
    eng.Destroy(*a.GetComponent<LookupTagged>());
    EXPECT_EQ(eng.FindObjectOfType<ILookupTag>()->tag(), "local B");
}

TEST(LookupTest, FrameHooksReachTheTypesThatHaveThemAndTheirSubclasses) {
    engine::Engine eng;
    auto& o = eng.CreateObject("O");
    auto& base = o.AddComponent<LookupBase>();
    auto& tagged = o.AddComponent<LookupTagged>();
    auto& local = o.AddComponent<LookupLocal>();
    auto& plain = o.AddComponent<LookupPlain>();
    eng.Tick(0.02f);
    for (const LookupBase* c : {&base, static_cast<LookupBase*>(&tagged), static_cast<LookupBase*>(&local)}) {
        EXPECT_EQ(c->fixedSteps, 1);
        EXPECT_EQ(c->updates, 1);
    }
    EXPECT_EQ(plain.lateUpdates, 1);
    // Switched off and on again in the middle of the lists: each hook keeps its place.
    tagged.setEnabled(false);
    plain.setEnabled(false);
    eng.Tick(0.02f);
    tagged.setEnabled(true);
    plain.setEnabled(true);
    eng.Tick(0.02f);
    EXPECT_EQ(base.updates, 3);
    EXPECT_EQ(tagged.updates, 2);
    EXPECT_EQ(tagged.fixedSteps, 2);
    EXPECT_EQ(plain.lateUpdates, 2);
}

TEST(LookupTest, RegisteredTypesKnowWhichFrameHooksTheyHave) {
    const auto* base = engine::ComponentRegistry::Instance().Find("LookupBase");
    const auto* tagged = engine::ComponentRegistry::Instance().Find("LookupTagged");
    const auto* plain = engine::ComponentRegistry::Instance().Find("LookupPlain");
    ASSERT_TRUE(base && tagged && plain);
    EXPECT_TRUE(base->fixedUpdate && base->update && !base->lateUpdate);
    EXPECT_TRUE(tagged->fixedUpdate && tagged->update && !tagged->lateUpdate) << "inherited from its base";
    EXPECT_TRUE(!plain->fixedUpdate && !plain->update && plain->lateUpdate);
}

}  // namespace
