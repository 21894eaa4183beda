#pragma once
// The bubbles of a station line, as the line sees them. The presentation layer implements it
// with a component that subscribes to the line's events itself; the line only tells it which
// item it shows once its state is loaded. A line without one runs headless.
#include "game/common/EResourceType.h"

namespace game {

class IFactoryHandlerUIProvider {
public:
    virtual ~IFactoryHandlerUIProvider() = default;
    // Called at the end of the line's Load.
    virtual void Initialize(EResourceType resourceType) = 0;
};

}  // namespace game
