// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers of the program's own texts about files, beyond the numbered table, and the message
// each file failure shows.
#pragma once
#include "song/safe_file.h"

namespace tav::song {

inline constexpr int FileTextFirst = 2001;
inline constexpr int FileTextCount = 6;
inline constexpr int TextNotRegularFile = 2001;
inline constexpr int TextDiskFull = 2002;
inline constexpr int TextFolderNotWritable = 2003;
inline constexpr int TextMidiTrackTooLong = 2004;
inline constexpr int TextMidiPauseTooLong = 2005;
inline constexpr int TextFileTooLarge = 2006;
// "Couldn't access file.", for every other failure.
inline constexpr int TextCannotAccessFile = 46;

// The text that tells what stopped a safe write.
constexpr int WriteErrorText(SafeFileError error) {
    switch (error) {
    case SafeFileError::NotRegularFile: return TextNotRegularFile;
    case SafeFileError::DiskFull: return TextDiskFull;
    case SafeFileError::CannotCreate: return TextFolderNotWritable;
    default: return TextCannotAccessFile;
    }
}

}  // namespace tav::song
