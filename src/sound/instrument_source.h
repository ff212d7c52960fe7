// SPDX-License-Identifier: GPL-3.0-or-later
// Where the engine takes its instrument data from: the built-in resources or a test's own.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace tav::sound {

// Instrument data by resource name ("WAVE100", "BASS01", "METRO01", "CAT", ...), matched
// without regard to case. An empty span when there is none. Any thread; the data must stay
// valid as long as the source.
class InstrumentSource {
public:
    virtual ~InstrumentSource() = default;
    virtual std::span<const std::uint8_t> Find(std::string_view name) const = 0;
};

// The data compiled into the program.
class BuiltinInstruments : public InstrumentSource {
public:
    std::span<const std::uint8_t> Find(std::string_view name) const override;
};

}  // namespace tav::sound
