// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers of the program's own texts about files, beyond the numbered table, and the message
// each file failure shows.
#pragma once
#include "song/safe_file.h"

namespace tav::song {

inline constexpr int FileTextFirst = 2001;
inline constexpr int FileTextCount = 12;
inline constexpr int TextNotRegularFile = 2001;
inline constexpr int TextDiskFull = 2002;
inline constexpr int TextFolderNotWritable = 2003;
inline constexpr int TextMidiTrackTooLong = 2004;
inline constexpr int TextMidiPauseTooLong = 2005;
inline constexpr int TextFileTooLarge = 2006;
// The MIDI import: the file dialog's title, a refused file ("%s": why), the caption of its
// messages, and the list of what could not be kept ("%s": the report's lines).
inline constexpr int TextImportMidiTitle = 2007;
inline constexpr int TextImportMidiRefused = 2008;
inline constexpr int TextImportMidiCaption = 2009;
inline constexpr int TextImportMidiReport = 2010;
// The edit toolbar's status line after an export ("%s": the file's name).
inline constexpr int TextMidiFileWritten = 2011;
inline constexpr int TextAudioFileWritten = 2012;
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
