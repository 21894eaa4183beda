/*
 * Gives scene tests a component that offers fields of many kinds to a field visitor and writes the
 * hooks it receives to one log shared by its instances. Two methods registered with the visitor
 * change a counter, so a test can tell that a call arrived.
 */
#pragma once
// Small registered components shared by the scene tests.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ConfiguredAction.h"

namespace scene_test {

// Records every hook as "<object>.<hook>".
class Recorder : public engine::Component {
public:
    // Not owned: it must be null, which turns recording off, or point to a vector that outlives
    // the hooks.
    static std::vector<std::string>* log;
    int _value = 0;
    float _speed = 1.0f;
    std::string _label;
    bool _flag = false;
    Recorder* _other = nullptr;
    engine::GameObject* _target = nullptr;
    std::vector<Recorder*> _others;
    std::vector<int> _counts;
    engine::ActionList _actions;
    // Left out of Fields, so a visitor does not see it.
    int calls = 0;

    static void Fields(engine::FieldVisitor& v, Recorder& self) {
        v("_value", self._value);
        v("_speed", self._speed);
        v("_label", self._label);
        v("_flag", self._flag);
        v("_other", self._other);
        v("_target", self._target);
        v("_others", self._others);
        v("_counts", self._counts);
        v("_actions", self._actions);
        v.method("Bump", &Recorder::Bump);
        v.method("Add", &Recorder::Add);
    }
    void Bump() { ++calls; }
    void Add(int n) { calls += n; }

protected:
    void Note(const char* hook) {
        // An object named "Door" gives "Door.Awake".
        if (log) log->push_back(gameObject().name() + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace scene_test
