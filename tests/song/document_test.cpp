// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the document state's title.
#include "song/document.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

namespace tav::song {
namespace {

// Checks a new document's state and the window title made from its path and modified flag. The
// title takes the part after the last slash, with a star in front while there are unsaved changes.
TEST(Document, StartsUntitled) {
    const Document document;
    EXPECT_EQ(document.songPath, "Untitled");
    EXPECT_FALSE(document.songModified);
    EXPECT_TRUE(document.songUntitled);
    EXPECT_EQ(WindowTitle(document), "Untitled - Tavrelo 3");
}

TEST(Document, TitleShowsFileNameAndMark) {
    struct Case {
        const char* path;
        bool modified;
        const char* title;
    } cases[] = {
        {"/home/me/songs/tune.tav", false, "tune.tav - Tavrelo 3"},
        {"/home/me/songs/tune.tav", true, "*tune.tav - Tavrelo 3"},
        {"tune.tav", true, "*tune.tav - Tavrelo 3"},
        {"/home/me/folder/", false, " - Tavrelo 3"},
    };
    for (const Case& c : cases) {
        Document document;
        document.songPath = c.path;
        test::RecordingHost host;
        // Stores the flag and sends the new title to the host in one call. A path that ends in a
        // slash leaves the name empty, so the title starts with a blank.
        SetModified(document, c.modified, host);
        EXPECT_EQ(document.songModified, c.modified);
        EXPECT_EQ(host.calls, std::vector<std::string>{std::string("title ") + c.title}) << c.path;
    }
}

}  // namespace
}  // namespace tav::song
