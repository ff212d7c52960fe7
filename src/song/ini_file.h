// SPDX-License-Identifier: GPL-3.0-or-later
// IniFile: a settings file of [sections] and key=value lines, read and written as a whole.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tav::song {

// The text of a settings file held in memory. Section and key names are matched without regard
// to ASCII letter case; the first of duplicate sections or keys wins. Anything missing yields the
// default the caller gives. Lines that are neither a section, a key=value pair nor a comment
// (";" or "#") are kept as they are but never match. Not thread-safe; UI thread.
class IniFile {
public:
    // Parses the text of a settings file; never fails. Leading UTF-8 byte-order marks are
    // skipped (and one is written back by Text).
    static IniFile Parse(std::string_view text);
    // Reads the file at `path`; a missing or unreadable file gives an empty IniFile.
    static IniFile Load(const std::string& path);

    // The value of `key` in `section` as a decimal integer: leading blanks and one sign are
    // allowed, digits are read up to the first other character ("12abc" is 12), values beyond
    // the int range saturate. The default when the key is missing or holds no leading number.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The value of `key` in `section`, trimmed of surrounding blanks and of one pair of
    // matching quotes, cut to at most `maxLength` bytes (never inside a UTF-8 sequence).
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue,
                          size_t maxLength = std::string::npos) const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // Stores a value as signed decimal text. A new key goes to the end of its section, a new
    // section to the end of the file.
    void SetInt(std::string_view section, std::string_view key, int value);
    // Stores a text. Line feeds are dropped (they would split the line); a value that would
    // lose blanks (carriage returns included) or quotes on reading is written in double quotes,
    // so whatever the reader gave reads back the same.
    void SetString(std::string_view section, std::string_view key, std::string_view value);

    // The whole file as text, lines ending in "\n".
    std::string Text() const;
    // Writes Text() to `path` through a temporary file and a rename, creating the folder when
    // it is missing. False when the file could not be written; the old file is then untouched.
    bool Save(const std::string& path) const;

private:
    struct Line {
        std::string text;     // the line as it stands in the file
        std::string section;  // for a section line: its name
        std::string key;      // for a key line: its name
        std::string value;    // for a key line: the raw text after "="
        enum Kind { Other, Section, Key } kind = Other;
    };
    // Index of the section line, or -1.
    int FindSection(std::string_view section) const;
    // Index of the key line within the section that starts at `sectionLine`, or -1.
    int FindKey(int sectionLine, std::string_view key) const;
    // The raw value of a key, or nullptr.
    const std::string* FindValue(std::string_view section, std::string_view key) const;
    void SetRaw(std::string_view section, std::string_view key, std::string value);

    std::vector<Line> lines_;
    bool byteOrderMark_ = false;
};

// Reads a leading decimal integer the way the settings reader does: blanks, an optional sign,
// then digits up to the first other character; saturates at the int range. False when no digit
// follows.
bool ParseLeadingInt(std::string_view text, int& value);

}  // namespace tav::song
