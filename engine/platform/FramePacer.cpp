#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

namespace {
// Timers wake a little late or early; a frame this close to its time is drawn now rather
// than after another sleep.
constexpr double kSlack = 0.0005;
}  // namespace

double FramePacer::FramePeriod(const FramePacingInput& in, const FramePacingOptions& options) {
    int rate = in.targetFrameRate > 0 ? in.targetFrameRate : std::max(1, options.defaultFrameRate);
    const bool untouched = in.lastInput < 0 || in.now - in.lastInput >= options.untouchedSeconds;
    if (untouched && options.untouchedFrameRate > 0) rate = std::min(rate, options.untouchedFrameRate);
    return 1.0 / rate;
}

FramePacingDecision FramePacer::Decide(const FramePacingInput& in, const FramePacingOptions& options) {
    if (!in.visible) return {false, in.now + options.hiddenTickSeconds};
    const double period = FramePeriod(in, options);
    if (in.lastDraw < 0) return {true, in.now + period};
    // When the frame is due: a visible change at once, a small move or none a while later.
    double due = in.lastDraw + options.idleRedrawSeconds;
    if (in.change >= options.visibleMove) due = in.now;
    else if (in.change > 0) due = std::min(due, in.lastDraw + options.smallMoveSeconds);
    const double earliest = std::max(due, in.lastDraw + period);  // never faster than the cap
    if (in.now + kSlack >= earliest) return {true, in.now + period};
    // Nothing due yet: look again after a frame's time, or when the frame falls due.
    return {false, due <= in.now ? earliest : std::min(in.now + period, earliest)};
}

}  // namespace engine
