#pragma once
// Keeps its object alive across scene loads, at most one per `_id`: a copy that a later
// scene brings along is destroyed as soon as it is created.
#include <map>

#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class DontDestroyOnLoadObject : public engine::Component {
public:
    int id() const { return _id; }
    // _id -> instance id of the surviving object.
    static const std::map<int, int>& ids() { return _ids; }

    static void Fields(engine::FieldVisitor& v, DontDestroyOnLoadObject& self);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    int _id = 0;
    bool _surviving = false;
    static inline engine::SessionValue<std::map<int, int>> _ids;
};

}  // namespace game
