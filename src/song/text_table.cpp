// SPDX-License-Identifier: GPL-3.0-or-later
// The table of numbered texts and the splitting of list texts into their items.
#include "song/text_table.h"

#include <array>

#include "song/file_texts.h"

namespace tav::song {
namespace {

// Index 0 holds text 1. The "&#34;" in text 60 is part of that text.
constexpr std::array<std::string_view, TextCount> Texts = {
    /*   1 */ "Currently, messages are grouped into a StringTable for easy multilingual support.",
    /*   2 */ " - Tavrelo 3",
    /*   3 */ "Canceled.",
    /*   4 */ "Changed the key for the specified range.",
    /*   5 */ "Changed the pan for the specified range.",
    /*   6 */ "The volume of the specified range has been changed.",
    /*   7 */ "Clear Recent Files",
    /*   8 */ "Copied",
    /*   9 */ "Error",
    /*  10 */ "Error",
    /*  11 */ "Export Failed",
    /*  12 */ "The file is corrupt or in an invalid format.",
    /*  13 */ "Error",
    /*  14 */ "Load Error",
    /*  15 */ "Left Track Error",
    /*  16 */ "Error",
    /*  17 */ "Error",
    /*  18 */ "Right Track Error",
    /*  19 */ "Error",
    /*  20 */ "Error",
    /*  21 */ "Error",
    /*  22 */ "Error",
    /*  23 */ "Error",
    /*  24 */ "Error",
    /*  25 */ "Cleared",
    /*  26 */ "I'm white as a sheet, man.",
    /*  27 */ "After prolonged use, the notes will be scattered in memory. This function "
              "rearranges the notes in the order of the score. The same effect can be achieved "
              "by reloading the data. Do you want to run it?",
    /*  28 */ "Rearranged and restructured.",
    /*  29 */ "File Already Exists",
    /*  30 */ "Notice (Frequency)",
    /*  31 */ "Do you want to save changes to %s?",
    /*  32 */ "Do you want to save changes to %s?",
    /*  33 */ "Do you want to save changes to %s?",
    /*  34 */ "Overwrite?",
    /*  35 */ "Are you sure you want to clear your Recent Files list?",
    /*  36 */ "Notice",
    /*  37 */ "Unsaved Changes",
    /*  38 */ "Unsaved Changes",
    /*  39 */ "Unsaved Changes",
    /*  40 */ "Replaced the designated Track.",
    /*  41 */ "Usage",
    /*  42 */ "Value must be in range (0-12).",
    /*  43 */ "Value must be in range (0-254).",
    /*  44 */ "Recommended value is in range (100-1900).",
    /*  45 */ "Value must be in range (1-2000).",
    /*  46 */ "Couldn't access file.",
    /*  47 */ "The numbers for the division are invalid.",
    /*  48 */ "Invalid copy range",
    /*  49 */ "Invalid copy count",
    /*  50 */ "Invalid From Beat",
    /*  51 */ "Invalid head (head < end)",
    /*  52 */ "Invalid From Track",
    /*  53 */ "Invalid range",
    /*  54 */ "Invalid beat values",
    /*  55 */ "Invalid To Beat",
    /*  56 */ "Invalid To Track",
    /*  57 */ "Invalid Track",
    /*  58 */ "Error",
    /*  59 */ "File modified",
    /*  60 */ "Untitled Tavrelo Symphony No. 1 1st Movement &#34;Ruvorare Rarazirev&#34;",
    /*  61 */ "Open",
    /*  62 */ "Save As",
    /*  63 */ "MIDI Export",
    /*  64 */ "The file cannot be opened or is in an invalid format.",
    /*  65 */ "Save default pan/volume data",
    /*  66 */ "Load default pan/volume data",
    /*  67 */ "You must specify a range.",
    /*  68 */ " cleared.",
    /*  69 */ "Since no range has been specified, one dot from the left edge of the screen is",
    /*  70 */ " removed.",
    /*  71 */ " inserted.",
    /*  72 */ " copied %d times in %d measures-%d measures.",
    /*  73 */ " copied %d times to measure %d-%d of track %c.",
    /*  74 */ "Track %c from measure %d-%d",
    /*  75 */ "All tracks from measure %d-%d",
    /*  76 */ "(none)",
    /*  77 */ "Untitled",
    /*  78 */ "*Please be careful when using it.",
    /*  79 */ "Bonus feature",
    /*  80 */ "Only the window size of the Open dialog can be remembered.",
    /*  81 */ "Save as .tav format",
    /*  82 */ "Goodbye!",
    /*  83 */ "Waveform and frequency can be selected.",
    /*  84 */ "You can select the tempo, repeat range, beat, and frequency of the song.",
    /*  85 */ "Pan and Vol default values can be set for each track.",
    /*  86 */ "Manipulates the Vol of each existing note in the selected range.",
    /*  87 */ "Add a dummy note for the length of the note in the selection.",
    /*  88 */ "Displays the remaining amount of note (including dummies).",
    /*  89 */ "The drum track is dimmed when editing the melody track.",
    /*  90 */ "Shift one dot so that overlapping notes can be displayed (subtle).",
    /*  91 */ "Expands the display area.",
    /*  92 */ "Reduces the display area.",
    /*  93 */ "The behavior changes when you click on the head of a note.",
    /*  94 */ "The range selection is always in beats per minute.",
    /*  95 */ "Always align the range selection track with the edit track.",
    /*  96 */ "Stretch out and replace the tail",
    /*  97 */ "Naturally, the sound will be strange.",
    /*  98 */ "Sort internal list structure (for development)",
    /*  99 */ "Stops the sound when it is left on (for development).",
    /* 100 */ "What about clearing history (for development)?",
    /* 101 */ "Automatically save/load *.pvi in the same folder as *.tav",
    /* 102 */ "*.chm help is tasteless because I spared the time to create it",
    /* 103 */ "Meow!",
    /* 104 */ "Track %c",
    /* 105 */ " selection",
    /* 106 */ "Selection of all tracks",
    /* 107 */ "Custom Setting!4 Beat:4 Step!4 Beat:3 Step!3 Beat:4 Step!3 Beat:3 Step!4 Beat:6 "
              "Step!3 Beat:6 Step!4 Beat:2 Step!4 Beat:8 Step!4 Beat:12 Step!5 Beat:4 Step!!",
    /* 108 */ "Default Pan/Volume Data (*.pvi)!*.pvi!All Files (*.*)!*.*!!",
    /* 109 */ "Tavrelo Data (*.tav)!*.tav!All Files (*.*)!*.*!!",
    /* 110 */ "Standard MIDI File (*.mid)!*.mid!All Files (*.*)!*.*!!",
    /* 111 */ "Tavrelo Data (*.tav)!*.tav!All Files (*.*)!*.*!!",
    /* 112 */ "1!2!3!4!5!6!7!8!Q!W!E!R!T!Y!U!I!!",
    /* 113 */ "[1]![2]![3]![4]![5]![6]![7]![8]![Q]![W]![E]![R]![T]![Y]![U]![I]!!",
    /* 114 */ "Created with Tavrelo 3",
    /* 115 */ " from beginning to end",
    /* 116 */ "All tracks from beginning to end",
    /* 117 */ "Wave-%02d*",
    /* 118 */ "Wave-%02d",
};

// The program's own file texts, numbered from FileTextFirst (see file_texts.h).
constexpr std::array<std::string_view, FileTextCount> FileTexts = {
    /* 2001 */ "This is not a regular file (a folder, device or pipe); it was left untouched.",
    /* 2002 */ "There is not enough room on the disk. The previous file was kept.",
    /* 2003 */ "The folder cannot be written to (it is read-only or you lack permission).",
    /* 2004 */ "A track of the MIDI file would be longer than the 4 GB the format allows. Lower the repeat count.",
    /* 2005 */ "A pause in the song is longer than a MIDI file can hold.",
    /* 2006 */ "The file is larger than any file of this kind; it was not read.",
    /* 2007 */ "Import Standard MIDI File",
    /* 2008 */ "%s\n\nThe open song stays as it was.",
    /* 2009 */ "MIDI Import",
    /* 2010 */ "Not everything in the MIDI file could be kept as it was:\n\n%s",
    /* 2011 */ "MIDI file written: %s",
    /* 2012 */ "Audio written: %s",
};

}  // namespace

// Looks up numbered texts and takes list texts apart. Every lookup goes through RawText, which
// picks one of two constant tables by number and gives an empty view for a number in neither.
// IsListText decides from the end of a text whether it is a list; TextListItems and StringText
// both ask it before they treat "!" as a separator, so ordinary messages keep their exclamation
// marks. The returned views point into the constant tables, so they stay valid while the program
// runs, and there is no changing state to guard between threads.
std::string_view RawText(int number) {
    // The file texts have their own number range, tested first because it lies outside
    // 1..TextCount and the next test would turn it away.
    if (number >= FileTextFirst && number < FileTextFirst + FileTextCount)
        return FileTexts[static_cast<size_t>(number - FileTextFirst)];
    // Zero, negative numbers and 119 all end here. The test must come before the cast below, which
    // would turn a negative index into a huge one.
    if (number < 1 || number > TextCount) return {};
    // Numbers start at 1 and the array at 0, so text 118 is at index 117.
    return Texts[static_cast<size_t>(number - 1)];
}

bool IsListText(int number) {
    const std::string_view text = RawText(number);
    // Texts shorter than three characters are taken whole; without that case the unsigned
    // subtraction would wrap and substr would throw. An unknown number gives an empty tail and so
    // counts as no list.
    const std::string_view tail = text.substr(text.size() < 3 ? 0 : text.size() - 3);
    // Text 112 ends in "I!!" and is a list. Text 103, "Meow!", has the tail "ow!" with a single
    // mark and is not.
    return tail.find("!!") != std::string_view::npos;
}

// Splits at each "!" and stops at the first empty item, which the closing "!!" produces. Text 108
// gives four items: a description, "*.pvi", a second description and "*.*". The vector holds views
// into the table, not copies of the characters.
std::vector<std::string_view> TextListItems(int number) {
    const std::string_view text = RawText(number);
    std::vector<std::string_view> items;
    // Without this return, a number outside the tables would pass the next test as a non-list and
    // give one empty item instead of none.
    if (text.empty()) return items;
    // A plain message stays whole even when it contains a "!", as "Goodbye!" does.
    if (!IsListText(number)) {
        items.push_back(text);
        return items;
    }
    size_t start = 0;
    // In text 112 the first round finds "!" at 1, takes "1" and moves start to 2. The last item,
    // "I", is at 30; start then becomes 32, where the second closing mark gives an empty item and
    // ends the loop.
    while (start < text.size()) {
        const size_t end = text.find('!', start);
        // The length end - start leaves the separator out. When no separator follows, npos as the
        // length takes the rest of the text.
        const std::string_view item =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Tested before the push, so the empty end marker never appears among the items.
        if (item.empty()) break;
        items.push_back(item);
        // Must come before the step below: npos + 1 wraps to 0, and the loop would start again
        // from the first item without end.
        if (end == std::string_view::npos) break;
        // Steps over the separator, so two marks in a row show up as an empty item in the next
        // round.
        start = end + 1;
    }
    return items;
}

// Gives the same text as the first entry of TextListItems for the stored lists, but without
// building a vector.
std::string_view StringText(int number) {
    const std::string_view text = RawText(number);
    // Texts that are not lists return here uncut, and so does the empty text of an unknown number.
    // Without this test "Meow!" would lose its mark.
    if (!IsListText(number)) return text;
    // A list text contains at least one "!", so find succeeds here. Text 107 gives "Custom
    // Setting" and text 113 gives "[1]".
    return text.substr(0, text.find('!'));
}

}  // namespace tav::song
