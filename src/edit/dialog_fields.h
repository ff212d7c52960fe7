// SPDX-License-Identifier: GPL-3.0-or-later
// Reading dialog fields: track letters, short decimal fields, and a failed check's message.
#pragma once
#include <string_view>

namespace tav::edit {

// The message of the first failing check of a dialog: text and caption numbers of the text
// table. A zero text means the check passed.
struct DialogMessage {
    int text = 0;
    int caption = 0;
    bool Failed() const { return text != 0; }
};

// Track letter of a track field: blanks are skipped and the next character decides: '1'..'8'
// are 0..7, "QWERTYUI" (either case) 8..15; anything else, an empty field included, gives 99.
// Results >= 16 mean no valid track.
int ParseTrackLetter(std::string_view text);

// The decimal number of a field read through a buffer of maxChars characters (the number
// fields of the range dialogs hold 3): leading blanks, an optional sign, then digits; 0 when
// there are none. Any thread.
int ReadNumberField(std::string_view text, int maxChars = 3);

}  // namespace tav::edit
