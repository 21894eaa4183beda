#pragma once
// Frame and fixed-step timing of one engine instance.
#include <cstdint>

namespace engine {

class Time {
public:
    // Duration of the step being run: the frame's duration in frame callbacks, the fixed
    // step in fixed-step callbacks.
    float deltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float frameDeltaTime() const { return _deltaTime; }
    float fixedDeltaTime() const { return _fixedDeltaTime; }
    void setFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    // Game time in seconds since start.
    double time() const { return _time; }
    // Time that also runs while the game is paused; in the headless simulator it is virtual.
    double unscaledTime() const { return _unscaledTime; }
    std::uint64_t frameCount() const { return _frameCount; }
    std::uint64_t fixedStepCount() const { return _fixedStepCount; }
    bool inFixedStep() const { return _inFixedStep; }
    // The index of the frame that a wait for "the next frame" resumes in.
    std::uint64_t nextFrameIndex() const { return _frameRunning ? _frameCount + 1 : _frameCount; }
    int targetFrameRate() const { return _targetFrameRate; }
    void setTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // The longest frame the fixed steps catch up on; longer gaps are dropped.
    float maximumDeltaTime() const { return _maximumDeltaTime; }
    void setMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

private:
    friend class Engine;
    float _deltaTime = 0.0f;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 0.3333333f;
    double _time = 0.0;
    double _fixedTime = 0.0;
    double _unscaledTime = 0.0;
    double _accumulator = 0.0;
    std::uint64_t _frameCount = 0;
    std::uint64_t _fixedStepCount = 0;
    bool _inFixedStep = false;
    bool _frameRunning = false;
    int _targetFrameRate = -1;
};

}  // namespace engine
