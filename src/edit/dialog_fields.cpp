// SPDX-License-Identifier: GPL-3.0-or-later
// Reading dialog fields: track letters, short decimal fields, and a failed check's message.
#include "edit/dialog_fields.h"

#include <cstdint>

namespace tav::edit {
namespace {

// Turns the raw text of a dialog field into a track index or a number without ever reporting an
// error: unusable text gives 99 or 0. Both readers skip blanks first and ignore whatever follows
// the part they need.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

int ParseTrackLetter(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) return 99;
    const char c = text[i];
    if (c >= '1' && c <= '8') return c - '1';
    constexpr std::string_view Drums = "QWERTYUI";
    // Only a to z is folded, by arithmetic and without the locale: 'e' becomes 'E', found at index
    // 2, which gives track 10.
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::size_t d = Drums.find(upper);
    return d == std::string_view::npos ? 99 : 8 + static_cast<int>(d);
}

int ReadNumberField(std::string_view text, int maxChars) {
    if (maxChars < 0) maxChars = 0;
    // The cut comes before blanks and sign are read, so both use up characters: with maxChars 3,
    // "-1234" reads as -12 and two blanks followed by "12" read as 1.
    if (text.size() > static_cast<std::size_t>(maxChars)) text = text.substr(0, static_cast<std::size_t>(maxChars));
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) value = INT32_MAX;  // long fields saturate instead of overflowing
    }
    // The value stops at INT32_MAX, so its negative also fits an int.
    return static_cast<int>(negative ? -value : value);
}

}  // namespace tav::edit
