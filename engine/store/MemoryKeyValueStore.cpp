/*
 * Holds the in-memory store's one out-of-line definition.
 */
#include "engine/store/MemoryKeyValueStore.h"

namespace engine {

// The only non-inline virtual here, so common ABIs emit the vtable once, in this object file.
MemoryKeyValueStore::~MemoryKeyValueStore() = default;

}  // namespace engine
