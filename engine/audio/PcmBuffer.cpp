/*
 * Measures a mono buffer: its length in seconds, its peak and its RMS level.
 */
#include "engine/audio/PcmBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

double PcmBuffer::Duration() const {
    if (sampleRate <= 0) return 0.0;
    return static_cast<double>(samples.size()) / sampleRate;
}

float PcmBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float PcmBuffer::Rms() const {
    if (samples.empty()) return 0.0f;
    // Summed in double, so small squares are not lost against a large total in a long buffer.
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace engine
