#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace game::Clip_Synth {

inline constexpr int Sample_Rate = 44100;

// Mono samples in -1..1 of the named effect clip (the Sound_Manager clip names), made in code
// so the game ships no sound files. Empty for a name that has no recipe.
std::vector<float> Effect(std::string_view clipName);
// How many samples Effect(clipName) makes, known without making them (0: no recipe).
size_t Effect_Length(std::string_view clipName);

// A few seconds of soft chords whose end runs straight into its start when looped.
std::vector<float> Music_Loop();
// How many samples Music_Loop() makes.
size_t Music_Length();

}  // namespace game::Clip_Synth
