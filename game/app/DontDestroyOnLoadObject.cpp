#include "game/app/DontDestroyOnLoadObject.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

REGISTER_COMPONENT(DontDestroyOnLoadObject, engine::Component);

void DontDestroyOnLoadObject::Fields(engine::FieldVisitor& v, DontDestroyOnLoadObject& self) { v("_id", self._id); }

void DontDestroyOnLoadObject::Awake() {
    if (_ids->contains(_id)) {
        engine().Destroy(gameObject());  // another copy survives from an earlier scene
        return;
    }
    (*_ids)[_id] = gameObject().instanceId();
    _surviving = true;
    engine().DontDestroyOnLoad(gameObject());
}

// A surviving object that goes after all (destroyed on purpose, or with its engine) frees its
// id, or no copy could ever survive again in this process.
void DontDestroyOnLoadObject::OnDestroy() {
    if (!_surviving) return;
    if (auto it = _ids->find(_id); it != _ids->end() && it->second == gameObject().instanceId()) _ids->erase(it);
    _surviving = false;
}

void DontDestroyOnLoadObject::OnApplicationQuit() {
    _ids->clear();
    _surviving = false;
}

}  // namespace game
