// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the instrument data: the waveform bank, the 42 drums and the metronome clicks.
// The drum "Cat" doubles as the about box's sound: both play the resource CAT.
#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "drum_kit.h"
#include "file_output.h"
#include "system_sounds.h"
#include "waveform_bank.h"
#include "wav_file.h"

namespace {

// Fills one output folder with the waveform bank and a WAV file for each drum and both metronome
// clicks. File names come from upper-cased drum names, and the main function remembers each one so
// that a second sound can't overwrite the first.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tav::tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_instruments OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (!MakeFolder(dir)) return 1;
    bool ok = WriteFileBytes(dir + "/WAVE100.bin", WaveformBankBytes(MakeWaveformBank()));
    const std::vector<DrumSample> kit = MakeDrumKit();
    if (kit.empty()) {
        std::fprintf(stderr, "the drum recipes do not match the drum name table\n");
        return 1;
    }
    std::set<std::string> written;
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Names are compared after upper-casing, so "Cat" and "CAT" would collide: the second is
        // refused and the run ends with exit code 1.
        if (!written.insert(name).second) {
            std::fprintf(stderr, "two instruments would be stored as %s\n", name.c_str());
            return false;
        }
        return WriteFileBytes(dir + "/" + name + ".wav", bytes);
    };
    // The call stands before && ok so that one failure doesn't stop the remaining files from being
    // written.
    for (const DrumSample& d : kit) ok = write(Upper(d.name), DrumWaveFile(d.samples)) && ok;
    ok = write("METRO01", PlainWaveFile(MetronomeClick(true))) && ok;
    ok = write("METRO02", PlainWaveFile(MetronomeClick(false))) && ok;
    return ok ? 0 : 1;
}
