// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the numbered texts: list splitting, plain texts and numbers outside the table.
#include "song/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav::song {
namespace {

// Reads numbered texts and compares them with the expected wording, so a changed number, order or
// split shows up as a failure. Items copies the views that TextListItems yields into strings;
// StringText is checked beside it and gives the first item of a list, or the whole text when it is
// plain. Numbers outside the table, such as 0 and 119, give empty results.
std::vector<std::string> Items(int number) {
    std::vector<std::string> out;
    for (std::string_view item : TextListItems(number)) out.emplace_back(item);
    return out;
}

TEST(TextTable, FileFilterListSplitsIntoFourItems) {
    const std::vector<std::string> want = {"Tavrelo Data (*.tav)", "*.tav", "All Files (*.*)",
                                           "*.*"};
    EXPECT_EQ(Items(111), want);
    // Numbers 109 and 111 hold the same four items, label and pattern by turns.
    EXPECT_EQ(Items(109), want);
    EXPECT_EQ(StringText(111), "Tavrelo Data (*.tav)");
    EXPECT_EQ(Items(108).front(), "Default Pan/Volume Data (*.pvi)");
    EXPECT_EQ(Items(110).front(), "Standard MIDI File (*.mid)");
}

TEST(TextTable, GridListKeepsItsOrder) {
    const std::vector<std::string> want = {
        "Custom Setting", "4 Beat:4 Step", "4 Beat:3 Step", "3 Beat:4 Step",
        "3 Beat:3 Step",  "4 Beat:6 Step", "3 Beat:6 Step", "4 Beat:2 Step",
        "4 Beat:8 Step",  "4 Beat:12 Step", "5 Beat:4 Step"};
    EXPECT_EQ(Items(107), want);
    EXPECT_EQ(StringText(107), "Custom Setting");
}

TEST(TextTable, TrackNameListsHoldSixteenNames) {
    const std::vector<std::string> names = Items(112);
    const std::vector<std::string> bracketed = Items(113);
    // Asserted, not just expected: the loop below indexes bracketed by the size of names and would
    // read past the end of a shorter list.
    ASSERT_EQ(names.size(), 16u);
    ASSERT_EQ(bracketed.size(), 16u);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(bracketed[i], "[" + names[i] + "]");
    EXPECT_EQ(names[8], "Q");
}

TEST(TextTable, OnlyTexts107To113AreLists) {
    // The loop covers the whole table, so 106 and 114, the neighbours of the list range, are
    // checked as plain texts.
    for (int n = 1; n <= TextCount; ++n)
        EXPECT_EQ(IsListText(n), n >= 107 && n <= 113) << "text " << n;
}

TEST(TextTable, PlainTextsAreUnchanged) {
    EXPECT_EQ(StringText(9), "Error");
    // A plain text splits into a single item.
    EXPECT_EQ(Items(9), std::vector<std::string>{"Error"});
    EXPECT_EQ(StringText(2), " - Tavrelo 3");
    EXPECT_EQ(StringText(60),
              "Untitled Tavrelo Symphony No. 1 1st Movement &#34;Ruvorare Rarazirev&#34;");
    EXPECT_EQ(StringText(1).substr(0, 10), "Currently,");
    EXPECT_EQ(StringText(118), "Wave-%02d");
    EXPECT_EQ(StringText(117), "Wave-%02d*");
}

TEST(TextTable, NumbersOutsideTheTableGiveNothing) {
    for (int n : {-1, 0, 119, 1023}) {
        EXPECT_TRUE(StringText(n).empty());
        EXPECT_TRUE(RawText(n).empty());
        EXPECT_FALSE(IsListText(n));
        EXPECT_TRUE(TextListItems(n).empty());
    }
}

}  // namespace
}  // namespace tav::song
