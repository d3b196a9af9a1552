#include "core/Clip_Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace game::Clip_Synth {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kRate = Sample_Rate;

// Note frequencies used below (equal temperament, A4 = 440 Hz).
constexpr double C4 = 261.63, E4 = 329.63, G4 = 392.00, A4 = 440.00, B4 = 493.88;
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, G5 = 783.99, A5 = 880.00;
constexpr double C6 = 1046.50, D6 = 1174.66, E6 = 1318.51, G6 = 1567.98;
constexpr double F3 = 174.61, G3 = 196.00, A3 = 220.00, C3 = 130.81;

using Buffer = std::vector<float>;

// Deterministic noise, so every build sounds the same.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// sin(w * i) for i = 0, 1, 2, ... of a fixed angle step w: a point turned round the circle by
// one rotation a sample, four multiplies instead of a sin() each.
struct Sine {
    double s = 0, c = 1, sinStep, cosStep;
    explicit Sine(double step) : sinStep(std::sin(step)), cosStep(std::cos(step)) {}
    double next() {
        const double v = s;
        const double ns = s * cosStep + c * sinStep;
        c = c * cosStep - s * sinStep;
        s = ns;
        return v;
    }
};

// exp(-rate * i / kRate) for i = 0, 1, 2, ...: one multiply a sample.
struct Decay {
    double v = 1, step;
    explicit Decay(double rate) : step(std::exp(-rate / kRate)) {}
    double next() {
        const double out = v;
        v *= step;
        return out;
    }
};

// A bell-like tone: a few inharmonic partials, each decaying faster the higher it is.
void addBell(Buffer& b, double start, double freq, double length, double gain) {
    static constexpr double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.15}, {4.2, 0.06}};
    constexpr size_t kPartials = std::size(partials);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    Sine tone[kPartials] = {Sine(kTau * freq * partials[0][0] / kRate), Sine(kTau * freq * partials[1][0] / kRate),
                            Sine(kTau * freq * partials[2][0] / kRate), Sine(kTau * freq * partials[3][0] / kRate)};
    Decay fade[kPartials] = {Decay(3.0 + 2.5 * partials[0][0]), Decay(3.0 + 2.5 * partials[1][0]),
                             Decay(3.0 + 2.5 * partials[2][0]), Decay(3.0 + 2.5 * partials[3][0])};
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (size_t k = 0; k < kPartials; ++k) v += partials[k][1] * tone[k].next() * fade[k].next();
        b[s0 + i] += float(gain * attack * v);
    }
}

// A tone whose frequency glides from f0 to f1, with a smooth swell and fade.
void addGlide(Buffer& b, double start, double length, double f0, double f1, double gain,
              double harmonics = 0.0) {
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double x = double(i) / double(n);
        const double f = f0 * std::pow(f1 / f0, x);
        phase += kTau * f / kRate;
        const double env = std::sin(3.141592653589793 * std::min(1.0, x * 1.15)) * (1.0 - 0.3 * x);
        const double v = std::sin(phase) + harmonics * std::sin(2 * phase) * 0.5;
        b[s0 + i] += float(gain * std::max(0.0, env) * v);
    }
}

// A struck tone with a pitch that drops quickly: pops and thuds.
void addDrop(Buffer& b, double start, double length, double f0, double f1, double decay, double gain) {
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = f1 + (f0 - f1) * std::exp(-t * 40.0);
        phase += kTau * f / kRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t * decay);
        b[s0 + i] += float(gain * env * std::sin(phase));
    }
}

// A plucked string (Karplus-Strong): a burst of noise through a short averaging delay line.
void addPluck(Buffer& b, double start, double freq, double length, double gain) {
    Noise noise;
    const size_t period = size_t(kRate / freq);
    std::vector<double> line(period);
    for (auto& v : line) v = noise.next();
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    size_t k = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const size_t next = (k + 1) % period;
        const double out = line[k];
        line[k] = 0.5 * (line[k] + line[next]) * 0.996;
        k = next;
        const double t = double(i) / kRate;
        const double fade = std::min(1.0, double(n - i) / (0.01 * kRate));
        b[s0 + i] += float(gain * out * fade * std::min(1.0, t / 0.001));
    }
}

// Noise shaped by a swell: swishes and whooshes. `brightness` 0..1 picks how hissy it is.
void addSwish(Buffer& b, double start, double length, double brightness, double peakAt, double gain) {
    Noise noise;
    noise.state = 0x1234567u;
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    double low = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double x = double(i) / double(n);
        const double env = x < peakAt ? x / peakAt : std::pow(1.0 - (x - peakAt) / (1.0 - peakAt), 2.0);
        const double w = noise.next();
        // a sweeping one-pole low-pass: opens up towards the peak
        const double a = 0.05 + 0.6 * brightness * env;
        low += a * (w - low);
        b[s0 + i] += float(gain * env * (brightness * (w - low) + (1.0 - brightness) * low * 2.0));
    }
}

// Short fades at both ends (no clicks), then scaled so the loudest sample is `peak`.
Buffer finish(Buffer b, float peak) {
    const size_t fade = std::min(b.size() / 2, size_t(0.003 * kRate));
    for (size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : b) v *= peak / m;
    return b;
}

// An effect: its length, what is drawn into it, and the peak it is scaled to.
struct Recipe {
    std::string_view name;
    double seconds;
    void (*draw)(Buffer&);
    float peak;
};

const Recipe kRecipes[] = {
    {"ToggleAudio", 0.08, [](Buffer& b) { addDrop(b, 0, 0.08, 1800, 1200, 60, 1.0); }, 0.6f},
    {"ButtonPressed", 0.12,
     [](Buffer& b) {
         addDrop(b, 0, 0.12, 900, 660, 35, 1.0);
         addDrop(b, 0, 0.12, 1500, 990, 50, 0.3);
     },
     0.65f},
    {"MissionPass", 1.1,
     [](Buffer& b) {
         const double notes[] = {C5, E5, G5, C6};
         for (int i = 0; i < 4; ++i) addBell(b, 0.11 * i, notes[i], 1.1 - 0.11 * i, i == 3 ? 1.0 : 0.8);
     },
     0.8f},
    {"MissionFail", 1.1,
     [](Buffer& b) {
         const double notes[] = {G4, E4, C4};
         for (int i = 0; i < 3; ++i) addGlide(b, 0.22 * i, 0.5, notes[i], notes[i] * 0.97, 0.9, 0.3);
     },
     0.7f},
    {"NewChipUnlocked", 0.7,
     [](Buffer& b) {
         const double notes[] = {C6, D6, E6, G6, C6 * 2};
         for (int i = 0; i < 5; ++i) addBell(b, 0.06 * i, notes[i], 0.7 - 0.06 * i, 0.6);
     },
     0.8f},
    {"Chip_Jumping", 0.2, [](Buffer& b) { addPluck(b, 0, A4, 0.2, 1.0); }, 0.6f},
    {"Chip_Vanishing", 0.09, [](Buffer& b) { addDrop(b, 0, 0.09, 1100, 240, 45, 1.0); }, 0.6f},
    {"StackPicked", 0.13, [](Buffer& b) { addGlide(b, 0, 0.13, 320, 640, 1.0); }, 0.55f},
    {"StackDropped", 0.16, [](Buffer& b) { addDrop(b, 0, 0.16, 180, 85, 28, 1.0); }, 0.7f},
    {"ImageMoving", 0.35, [](Buffer& b) { addSwish(b, 0, 0.35, 0.4, 0.6, 1.0); }, 0.45f},
    {"StackCreated", 0.22,
     [](Buffer& b) {
         addBell(b, 0, D5, 0.22, 0.7);
         addBell(b, 0.07, A5, 0.15, 0.7);
     },
     0.6f},
    {"NotAvailable", 0.3,
     [](Buffer& b) {
         addGlide(b, 0, 0.12, 196, 185, 1.0, 0.8);
         addGlide(b, 0.15, 0.14, 185, 175, 1.0, 0.8);
     },
     0.6f},
    {"PowerSelected", 0.28, [](Buffer& b) { addGlide(b, 0, 0.28, 420, 1250, 1.0, 0.2); }, 0.55f},
    {"PowerUsed", 0.45,
     [](Buffer& b) {
         addDrop(b, 0, 0.3, 220, 70, 14, 1.0);
         addBell(b, 0.05, E6, 0.4, 0.35);
     },
     0.75f},
    {"GridCellUnlocked", 0.55,
     [](Buffer& b) {
         addBell(b, 0, G5, 0.55, 0.8);
         addBell(b, 0.12, D6, 0.43, 0.8);
     },
     0.8f},
    {"Gem_ThrowSound", 0.14,
     [](Buffer& b) {
         addBell(b, 0, 2093.0, 0.14, 1.0);
         addBell(b, 0.03, 2637.0, 0.11, 0.5);
     },
     0.5f},
    {"New_HouseUnlocked", 1.0,
     [](Buffer& b) {
         const double notes[] = {C5, E5, G5};
         for (int i = 0; i < 3; ++i) addBell(b, 0.09 * i, notes[i], 0.5, 0.6);
         for (double f : notes) addBell(b, 0.4, f * 2, 0.6, 0.45);
     },
     0.8f},
    {"New_IslandUnlocked", 1.4,
     [](Buffer& b) {
         const double notes[] = {C4, E4, G4, C5, E5, G5, C6};
         for (int i = 0; i < 7; ++i) addBell(b, 0.08 * i, notes[i], 1.4 - 0.08 * i, 0.55);
         addGlide(b, 0.5, 0.9, C3 * 2, C3 * 2, 0.35);
     },
     0.8f},
    {"Sickle_Cutting", 0.26, [](Buffer& b) { addSwish(b, 0, 0.26, 0.9, 0.2, 1.0); }, 0.5f},
    {"CoinFlying", 0.16,
     [](Buffer& b) {
         addBell(b, 0, B4 * 2, 0.06, 0.8);
         addBell(b, 0.05, E6, 0.11, 0.9);
     },
     0.55f},
    // A bright tick for a single chip; a quick rising pair of notes for a whole stack.
    {"RunnerChipPicked", 0.09, [](Buffer& b) { addBell(b, 0, G6, 0.09, 1.0); }, 0.45f},
    {"RunnerStackPicked", 0.3,
     [](Buffer& b) {
         addBell(b, 0, E5, 0.18, 0.8);
         addBell(b, 0.07, B4 * 2, 0.23, 0.9);
         addGlide(b, 0, 0.12, 400, 900, 0.3);
     },
     0.65f},
    // A dull knock and the chips clattering off.
    {"RunnerHurdleHit", 0.4,
     [](Buffer& b) {
         addDrop(b, 0, 0.22, 150, 60, 18, 1.0);
         addSwish(b, 0.04, 0.3, 0.7, 0.15, 0.5);
         for (int i = 0; i < 3; ++i) addPluck(b, 0.08 + 0.07 * i, G4 - 40 * i, 0.12, 0.35);
     },
     0.8f},
    {"RunnerFinished", 0.9,
     [](Buffer& b) {
         const double notes[] = {G4, C5, E5, G5};
         for (int i = 0; i < 4; ++i) addBell(b, 0.08 * i, notes[i], 0.9 - 0.08 * i, 0.7);
         addBell(b, 0.32, C6, 0.58, 0.5);
     },
     0.8f},
};

const Recipe* Find(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

size_t Frames(double seconds) {
    return size_t(seconds * kRate);
}

constexpr double kChordLength = 2.0;

}  // namespace

size_t Effect_Length(std::string_view name) {
    const Recipe* r = Find(name);
    return r ? Frames(r->seconds) : 0;
}

std::vector<float> Effect(std::string_view name) {
    const Recipe* r = Find(name);
    if (!r) return {};
    Buffer b(Frames(r->seconds), 0.0f);
    r->draw(b);
    return finish(std::move(b), r->peak);
}

size_t Music_Length() {
    return Frames(4 * kChordLength);
}

std::vector<float> Music_Loop() {
    // Four soft chords, two seconds each; every chord swells in over the end of the one before.
    // Drawn into a circular buffer, so the last chord's tail wraps onto the start and the loop
    // has no seam.
    constexpr double chordLength = kChordLength;
    const double chords[4][4] = {
        {C3 * 2, E4, G4, C5},      // C
        {A3, E4, A4, C5},          // Am
        {F3 * 2, A4, C5, F3 * 4},  // F
        {G3, D5 / 2, G4, B4},      // G
    };
    const size_t total = Music_Length();
    std::vector<double> mix(total, 0.0);
    const size_t span = size_t(chordLength * 1.5 * kRate);
    for (int c = 0; c < 4; ++c) {
        const size_t s0 = size_t(c * chordLength * kRate);
        // The swell is sin(pi x)^2 over the span; each note a tone and its octave.
        Sine swell(3.141592653589793 / double(span));
        std::vector<Sine> tones;
        for (double f : chords[c]) {
            tones.emplace_back(kTau * f / kRate);
            tones.emplace_back(kTau * 2 * f / kRate);
        }
        for (size_t i = 0; i < span; ++i) {
            const double sw = swell.next();
            const double env = sw * sw;
            double v = 0;
            for (size_t k = 0; k < tones.size(); k += 2) v += tones[k].next() + 0.12 * tones[k + 1].next();
            mix[(s0 + i) % total] += env * v;
        }
    }
    double m = 0;
    for (double v : mix) m = std::max(m, std::fabs(v));
    std::vector<float> out(total);
    for (size_t i = 0; i < total; ++i) out[i] = float(0.35 * mix[i] / m);
    return out;
}

}  // namespace game::Clip_Synth
