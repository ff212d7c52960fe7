// SPDX-License-Identifier: GPL-3.0-or-later
// Instrument data from the built-in resources.
#include "sound/instrument_source.h"

#include "builtin_resources.h"

namespace tav::sound {

std::span<const std::uint8_t> BuiltinInstruments::Find(std::string_view name) const {
    const res::Blob blob = res::FindResource(name);
    if (blob.empty()) return {};
    return {blob.data, blob.size};
}

}  // namespace tav::sound
