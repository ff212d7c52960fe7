// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered texts the program shows: messages, captions, status lines, filters and lists.
#pragma once
#include <string_view>
#include <vector>

namespace tav::song {

// Texts are numbered 1..TextCount without gaps.
inline constexpr int TextCount = 118;

// Text `number` as the program shows it; for a list text (see IsListText) its first item.
// Empty for a number outside 1..TextCount. Any thread.
std::string_view StringText(int number);

// Text `number` as stored, list separators ("!") included. Empty outside 1..TextCount.
std::string_view RawText(int number);

// True when two consecutive "!" stand among the last three characters of text `number`:
// such a text is a list whose items are separated by "!" (texts 107 to 113).
bool IsListText(int number);

// The items of text `number` in order, up to (not including) the first empty item. A text
// that is not a list gives itself as its one item; a number outside the table gives none.
std::vector<std::string_view> TextListItems(int number);

}  // namespace tav::song
