// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's choice of rate conversion, and its names in settings and on the command line.
#pragma once
#include <optional>
#include <string_view>

namespace tav::sound {

// Linear: the classic interpolation between neighbouring samples (bright, aliases on high
// keys). Sinc: a band-limited windowed-sinc interpolation whose cut-off follows the lower of
// the buffer's and the output's Nyquist rates.
enum class Resampler { Linear, Sinc };

inline constexpr std::string_view ResamplerName(Resampler r) { return r == Resampler::Linear ? "linear" : "sinc"; }

// "linear" or "sinc" (any case); nothing for anything else.
std::optional<Resampler> ParseResampler(std::string_view name);

}  // namespace tav::sound
