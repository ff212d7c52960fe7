// SPDX-License-Identifier: GPL-3.0-or-later
// Names of the resampler choices.
#include "sound/resampler.h"

namespace tav::sound {

std::optional<Resampler> ParseResampler(std::string_view name) {
    // Lengths are compared first, so a prefix such as "lin" fails. Only A to Z are folded, by
    // adding 32 ('S', 83, becomes 's', 115), so the words passed in must be lower case.
    const auto same = [&](std::string_view word) {
        if (name.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    if (same("linear")) return Resampler::Linear;
    if (same("sinc")) return Resampler::Sinc;
    return std::nullopt;
}

}  // namespace tav::sound
