#pragma once
// The primary pointer (mouse or first finger) and the few keys the game reads, sampled once
// per frame. Positions are logical screen pixels (y down). Tests and the autoplayer press
// the pointer through the same calls the window's event loop uses.
#include "engine/scene/Transform.h"

namespace engine {

class Input {
public:
    bool pointerDownThisFrame() const { return _downThisFrame; }
    bool pointerUpThisFrame() const { return _upThisFrame; }
    bool pointerHeld() const { return _held; }
    Vec2 pointerPosition() const { return _position; }
    bool backPressedThisFrame() const { return _backThisFrame; }

    void PointerDown(Vec2 position) {
        _position = position;
        _held = true;
        _downThisFrame = true;
    }
    void PointerMove(Vec2 position) { _position = position; }
    void PointerUp(Vec2 position) {
        _position = position;
        _held = false;
        _upThisFrame = true;
    }
    void BackPressed() { _backThisFrame = true; }
    // Called by the engine at the end of each frame.
    void EndFrame() {
        _downThisFrame = false;
        _upThisFrame = false;
        _backThisFrame = false;
    }

private:
    Vec2 _position;
    bool _held = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
    bool _backThisFrame = false;
};

}  // namespace engine
