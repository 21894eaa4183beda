#pragma once
// When a windowed run draws. A frame costs the renderer far more than a tick costs the game,
// and an idle restaurant shows nearly the same picture for seconds: the loop ticks at the
// frame rate and collects the frame, but draws it only when it differs from the one on screen
// (engine/render/DrawList::DistanceFrom), never faster than the cap. Movement under two pixels
// (a breathing idle pose) is gathered until it amounts to two pixels or half a second has passed;
// an unchanged picture is drawn again at a low rate, as a safety net. A window nobody has
// touched for a few seconds animates at a lower rate; input brings the full rate back at once
// (and wakes the loop at once: the platform's wait ends with the event). Nothing is drawn while
// the window is hidden or minimised: the game still ticks, less often, and catches up its
// fixed steps in each tick.
namespace engine {

struct FramePacingOptions {
    int defaultFrameRate = 60;  // the cap when the game sets none (a target rate of 0 or less)
    float visibleMove = 2.0f;   // screen pixels: a move this large is drawn at once
    double smallMoveSeconds = 0.5;
    double idleRedrawSeconds = 1.0;
    double hiddenTickSeconds = 0.1;
    double untouchedSeconds = 5.0;  // without input this long the window counts as untouched
    int untouchedFrameRate = 30;    // the cap of an untouched window, when lower than the game's
};

struct FramePacingInput {
    double now = 0.0;        // seconds on a steady clock
    double lastDraw = -1.0;  // when the frame on screen was drawn; negative: nothing drawn yet
    // How far the frame is from the one on screen: 0 the same, else the largest move in
    // pixels, infinity for any other change (or a window that lost what it showed).
    float change = 0.0f;
    bool visible = true;      // shown and not minimised
    int targetFrameRate = 0;  // the game's cap (FPSLocker); 0 or less: the default
    double lastInput = -1.0;  // when the player last touched the window; negative: not yet
};

struct FramePacingDecision {
    bool draw = false;
    double wakeAt = 0.0;  // when to tick and decide again, unless input comes first
};

class FramePacer {
public:
    static FramePacingDecision Decide(const FramePacingInput& in, const FramePacingOptions& options = {});
    // Seconds between frames at the cap.
    static double FramePeriod(const FramePacingInput& in, const FramePacingOptions& options = {});
};

}  // namespace engine
