// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing, lookup, editing and safe writing of settings files.
#include "song/ini_file.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "song/safe_file.h"

namespace tav::song {
namespace {

// Settings files are small; anything larger is not one of ours and is read as empty.
constexpr size_t MaxIniBytes = size_t{4} << 20;

// The line feed is left out: Parse splits lines at it, and ParseLeadingInt tests for it
// separately.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Works on ASCII letters alone, whatever the locale; the bytes of longer UTF-8 sequences pass
// through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Drops the characters that would end the line or break its structure.
std::string OneLine(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\n' && c != '\r') out.push_back(c);
    return out;
}

// A value on one line: only line feeds end a line, so a carriage return inside a value stays
// (one at either end is kept by the quotes SetString adds for edge blanks).
std::string OneLineValue(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\n') out.push_back(c);
    return out;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The value as the reader gives it: trimmed, and one pair of matching quotes removed.
std::string_view Unquote(std::string_view raw) {
    std::string_view v = Trim(raw);
    // The size test keeps a lone quote from counting as both ends. Just the outer pair goes, so
    // ""a"" reads as "a" with its quotes.
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
}

// Cuts `s` to at most `maxLength` bytes without splitting a UTF-8 sequence.
std::string_view CutUtf8(std::string_view s, size_t maxLength) {
    if (s.size() <= maxLength) return s;
    // s[end] is the first byte to be dropped. While it is a continuation byte, the cut moves back
    // to the start of that character. For the bytes 61 C3 A9 and a limit of 2, end goes from 2 to
    // 1 and only 61 stays.
    size_t end = maxLength;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

}  // namespace

// On false, value keeps what it held before.
bool ParseLeadingInt(std::string_view text, int& value) {
    size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    // Accumulate as a negative number so INT_MIN is reachable; saturate beyond the range.
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Limiting after each digit keeps the next multiplication far inside 64 bits, however many
        // digits follow. The limit is 2147483648, one above INT_MAX, because that is the magnitude
        // of INT_MIN.
        if (magnitude > std::int64_t{INT_MAX} + 1) magnitude = std::int64_t{INT_MAX} + 1;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // At the limit, a negative number is exactly INT_MIN, while a positive one is still one too
    // large and becomes INT_MAX.
    value = signedValue > INT_MAX ? INT_MAX : static_cast<int>(signedValue);
    return true;
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    // Any number of marks is skipped; one is written back.
    while (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
        ini.byteOrderMark_ = true;
    }
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a line feed takes all the remaining text. A line feed at the very
        // end leaves nothing behind, so it adds no extra empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The carriage return of a CR LF ending is dropped here, so Text writes such lines back
        // with a plain line feed.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        Line line;
        line.text = std::string(raw);
        const std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            const size_t close = t.find(']');
            // A '[' without a closing ']' leaves the line as Other. Text after the ']' takes no
            // part in matching but survives in line.text.
            if (close != std::string_view::npos) {
                line.kind = Line::Section;
                line.section = std::string(Trim(t.substr(1, close - 1)));
            }
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            const size_t eq = t.find('=');
            // t is already trimmed, so eq > 0 means that the name is not empty; "=5" stays Other.
            if (eq != std::string_view::npos && eq > 0) {
                line.kind = Line::Key;
                line.key = std::string(Trim(t.substr(0, eq)));
                // The value starts after the first '=' and stays raw: "a = b=c" stores " b=c".
                // Trimming and unquoting wait until GetInt or GetString reads it.
                line.value = std::string(t.substr(eq + 1));
            }
        }
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

IniFile IniFile::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, MaxIniBytes)) return IniFile{};
    // Parse copies each piece into strings of its own, so bytes may end with this function.
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && SameName(lines_[i].section, section))
            return static_cast<int>(i);
    return -1;
}

int IniFile::FindKey(int sectionLine, std::string_view key) const {
    // The search ends at the next section line. Keys under a later section of the same name are
    // therefore not found, nor are keys that stand before the first section.
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section) break;
        if (lines_[i].kind == Line::Key && SameName(lines_[i].key, key)) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into lines_, so it must not be kept across a SetInt or SetString call.
const std::string* IniFile::FindValue(std::string_view section, std::string_view key) const {
    const int s = FindSection(section);
    if (s < 0) return nullptr;
    const int k = FindKey(s, key);
    return k < 0 ? nullptr : &lines_[static_cast<size_t>(k)].value;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    return FindValue(section, key) != nullptr;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string* raw = FindValue(section, key);
    if (raw == nullptr) return defaultValue;
    int value = 0;
    return ParseLeadingInt(Unquote(*raw), value) ? value : defaultValue;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, size_t maxLength) const {
    const std::string* raw = FindValue(section, key);
    // A key that is present but empty gives an empty string, not the default. The default is
    // neither trimmed nor unquoted, but the length limit applies to it too.
    const std::string_view value = raw == nullptr ? defaultValue : Unquote(*raw);
    return std::string(CutUtf8(value, maxLength));
}

// The value must already be a single line, as it goes into the file text unchanged. Section and
// key are cleaned before the lookup, so that the names searched for are the ones stored.
void IniFile::SetRaw(std::string_view section, std::string_view key, std::string value) {
    const std::string cleanSection = OneLine(section);
    const std::string cleanKey = OneLine(key);
    Line keyLine;
    keyLine.kind = Line::Key;
    keyLine.key = cleanKey;
    keyLine.value = value;
    keyLine.text = cleanKey + "=" + value;

    int s = FindSection(cleanSection);
    if (s < 0) {
        // Puts an empty line before the new section, unless the file is empty or already ends in a
        // blank line.
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
        Line sectionLine;
        sectionLine.kind = Line::Section;
        sectionLine.section = cleanSection;
        sectionLine.text = "[" + cleanSection + "]";
        lines_.push_back(std::move(sectionLine));
        lines_.push_back(std::move(keyLine));
        return;
    }
    const int k = FindKey(s, cleanKey);
    if (k >= 0) {
        Line& existing = lines_[static_cast<size_t>(k)];
        existing.value = value;
        // The name keeps the spelling found in the file, but indentation and blanks around '=' are
        // lost: setting 7 on "  Volume = 5" gives "Volume=7".
        existing.text = existing.key + "=" + value;
        return;
    }
    // After the section's last key line, before any blank or comment lines that follow it.
    size_t insertAt = static_cast<size_t>(s) + 1;
    // With the section at index 3, keys at 4 and 5 and a blank line at 6, insertAt ends as 6. A
    // section without keys gets the new one directly below its header.
    for (size_t i = insertAt; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (lines_[i].kind == Line::Key) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
}

void IniFile::SetInt(std::string_view section, std::string_view key, int value) {
    SetRaw(section, key, std::to_string(value));
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    std::string text = OneLineValue(value);
    // Unquote would trim edge blanks and strip a matching pair of quotes. The added outer pair is
    // what it removes instead, so the inner text comes back whole.
    const bool needsQuotes =
        !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()) ||
                          (text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front()));
    if (needsQuotes) text = "\"" + text + "\"";
    SetRaw(section, key, std::move(text));
}

std::string IniFile::Text() const {
    std::string out(byteOrderMark_ ? ByteOrderMark : std::string_view());
    for (const Line& line : lines_) {
        out += line.text;
        out += '\n';
    }
    return out;
}

bool IniFile::Save(const std::string& path) const {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty()) {
        std::error_code error;
        // The error_code overload reports a failed creation without throwing. The code is not
        // examined; the write below decides the result.
        std::filesystem::create_directories(folder, error);
    }
    return WriteFileSafely(path, std::string_view(Text()));
}

}  // namespace tav::song
