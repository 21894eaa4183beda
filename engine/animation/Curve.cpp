#include "engine/animation/Curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// One coordinate of the cubic Bézier with end points 0 and 1 and control values p1, p2.
float Cubic(float p1, float p2, float s) {
    const float u = 1.0f - s;
    return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}

float CubicSlope(float p1, float p2, float s) {
    const float u = 1.0f - s;
    return 3.0f * u * u * p1 + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

}  // namespace

Curve Curve::Stepped() {
    Curve c;
    c._kind = Kind::Stepped;
    return c;
}

Curve Curve::Bezier(float cx1, float cy1, float cx2, float cy2) {
    for (float v : {cx1, cy1, cx2, cy2})
        if (!std::isfinite(v)) throw std::invalid_argument("curve values must be finite numbers");
    if (cx1 < 0.0f || cx1 > 1.0f || cx2 < 0.0f || cx2 > 1.0f)
        throw std::invalid_argument("the curve's time controls (first and third values) must lie between 0 and 1");
    Curve c;
    c._kind = Kind::Bezier;
    c._cx1 = cx1;
    c._cy1 = cy1;
    c._cx2 = cx2;
    c._cy2 = cy2;
    return c;
}

float Curve::Apply(float fraction) const {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    switch (_kind) {
        case Kind::Linear: return fraction;
        case Kind::Stepped: return fraction >= 1.0f ? 1.0f : 0.0f;
        case Kind::Bezier: break;
    }
    // Find the curve parameter whose time coordinate is `fraction`: the time coordinate rises
    // monotonically (its controls lie in [0, 1]), so Newton steps guarded by bisection converge.
    float lo = 0.0f, hi = 1.0f, s = fraction;
    for (int i = 0; i < 24; ++i) {
        const float x = Cubic(_cx1, _cx2, s) - fraction;
        if (std::fabs(x) < 1e-6f) break;
        if (x > 0.0f) hi = s;
        else lo = s;
        const float slope = CubicSlope(_cx1, _cx2, s);
        float next = slope > 1e-6f ? s - x / slope : 0.5f * (lo + hi);
        if (next <= lo || next >= hi) next = 0.5f * (lo + hi);
        s = next;
    }
    return Cubic(_cy1, _cy2, s);
}

}  // namespace engine
