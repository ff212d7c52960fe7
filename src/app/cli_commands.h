// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of tavrelo-cli, one function each, and the helpers they share.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "song/song.h"

namespace tav::app {

// Exit status of every command.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;  // input unreadable or corrupt, or output not written
inline constexpr int ExitUsage = 2;   // bad command line

// Each command takes the arguments after its name and returns the exit status.
// Messages go to stderr in the program's own texts; results to stdout or the output file.
int CommandInfo(const std::vector<std::string>& args);
int CommandMidi(const std::vector<std::string>& args);
int CommandRender(const std::vector<std::string>& args);
int CommandDevices(const std::vector<std::string>& args);
int CommandImport(const std::vector<std::string>& args);

// Prints the usage of every command.
void PrintUsage(std::FILE* out);
// Prints "tavrelo-cli: " and text `text` of the text table (with its caption) to stderr.
void PrintMessage(int text, int caption);
// Prints "tavrelo-cli: WHAT" and the usage to stderr; returns ExitUsage.
int UsageError(const std::string& what);
// Reads a .tav file into song (created by the caller on the heap). On failure prints the
// reader's message and returns false; the song is then as the reader left it.
bool LoadSong(const std::string& path, song::Song& song);
// Parses a whole decimal number in min..max; false for anything else.
bool ParseNumber(const std::string& text, long min, long max, long& value);

}  // namespace tav::app
