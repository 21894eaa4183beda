#pragma once
// Mono floating-point samples at a sample rate: what the synthesiser produces and clips are built from.
#include <cstddef>
#include <vector>

namespace engine {

struct PcmBuffer {
    // Samples in [-1, 1]; anything louder would clip once converted to the device format.
    std::vector<float> samples;
    int sampleRate = 44100;

    std::size_t FrameCount() const { return samples.size(); }
    double Duration() const;
    // Largest absolute sample.
    float Peak() const;
    // Root mean square over the whole buffer; 0 for an empty buffer.
    float Rms() const;
};

}  // namespace engine
