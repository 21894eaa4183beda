#pragma once
// How a keyframed value travels from one key to the next: straight (linear), holding the
// key's value until the next key (stepped), or along a cubic Bézier easing whose control
// points are given as fractions of the segment: (cx1, cy1) and (cx2, cy2), with the ends fixed
// at (0, 0) and (1, 1). The x coordinates are time and must lie in [0, 1] so that the curve
// never runs backwards in time; the y coordinates may overshoot for a bounce.
namespace engine {

class Curve {
public:
    enum class Kind { Linear, Stepped, Bezier };

    Curve() = default;
    static Curve Linear() { return {}; }
    static Curve Stepped();
    // Throws std::invalid_argument when cx1 or cx2 lies outside [0, 1] or any value is not finite.
    static Curve Bezier(float cx1, float cy1, float cx2, float cy2);

    Kind kind() const { return _kind; }
    // The eased fraction (0 at the segment's start key, 1 at its end key) for a time fraction in [0, 1].
    float Apply(float fraction) const;

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    Kind _kind = Kind::Linear;
    float _cx1 = 0.0f, _cy1 = 0.0f, _cx2 = 1.0f, _cy2 = 1.0f;
};

}  // namespace engine
