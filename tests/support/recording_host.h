// SPDX-License-Identifier: GPL-3.0-or-later
// A Host for tests that records every call as a line of text and answers messages from a queue.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "song/host.h"

namespace tav::test {

// Records the sound calls too, in the same list, as the Host's sound port.
class RecordingHost : public song::Host, public song::SoundPort {
public:
    // Returning the object itself puts sound calls and window calls in one list, so a test can
    // check their order relative to each other.
    song::SoundPort& Sound() override { return *this; }

    // One line per call, oldest first: a fixed word, then the arguments. Nothing here empties the
    // list, so a test interested only in later calls clears it first.
    std::vector<std::string> calls;
    // Answers for the next message boxes, in order; AnswerOk once they run out.
    std::deque<song::MessageAnswer> answers;
    // The style of every message box shown, in order.
    std::vector<int> styles;

    // The recorded messages as "text/caption".
    std::vector<std::string> Messages() const {
        // Only lines that begin with "message " count, and substr(8) cuts off exactly those eight
        // characters: "message 12/3" comes back as "12/3".
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("message ", 0) == 0) out.push_back(c.substr(8));
        return out;
    }
    // Compares whole lines, so "seek 4" does not match "seek 48". It tells neither how often nor
    // when the call came.
    bool Called(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }

    song::MessageAnswer ShowMessage(int text, int caption, int style) override {
        // The call and its style are recorded before the answer is chosen, so entry i of styles
        // belongs to entry i of Messages() as long as a test clears both lists together.
        calls.push_back("message " + std::to_string(text) + "/" + std::to_string(caption));
        styles.push_back(style);
        if (answers.empty()) return song::AnswerOk;
        const song::MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    int SetMelodyWave(int track, int waveNumber, int pipi) override {
        calls.push_back("wave " + std::to_string(track) + " " + std::to_string(waveNumber) + " " +
                        std::to_string(pipi));
        // The result is 1 whatever the arguments, and no wave is loaded.
        return 1;
    }
    int LoadDrum(std::string_view name, int slot) override {
        // The view is copied into a string, so the record outlives the caller's buffer.
        calls.push_back("drum " + std::string(name) + " " + std::to_string(slot));
        return 1;
    }
    void PlayPreviewNote(int track, int key, int ms) override {
        calls.push_back("preview " + std::to_string(track) + " " + std::to_string(key) + " " +
                        std::to_string(ms));
    }
    void StartPreviewNote(int track, int key) override {
        calls.push_back("start preview " + std::to_string(track) + " " + std::to_string(key));
    }
    void StopPreviewNote() override { calls.push_back("stop preview"); }
    void SeekPlayback(int step) override { calls.push_back("seek " + std::to_string(step)); }
    void SetHorizontalExtent(int steps) override { calls.push_back("extent " + std::to_string(steps)); }
    void RebuildStrips(int beats, int steps) override {
        calls.push_back("strips " + std::to_string(beats) + "x" + std::to_string(steps));
    }
    void SetScrollX(int x) override { calls.push_back("scroll " + std::to_string(x)); }
    void RedrawView() override { calls.push_back("redraw"); }
    void WriteControl(song::ToolWindow window, int control, std::string_view text) override {
        // The window is left out of the line: equal control numbers in two windows record alike.
        calls.push_back("control " + std::to_string(control) + " " + std::string(text));
    }
    void CheckMenuItem(int command, bool checked) override {
        calls.push_back("check " + std::to_string(command) + (checked ? " on" : " off"));
    }
    void EnableMenuItem(int command, bool enabled) override {
        calls.push_back("enable " + std::to_string(command) + (enabled ? " on" : " off"));
    }
    void SetWindowTitle(std::string_view title) override { calls.push_back("title " + std::string(title)); }
    void SetMenuItemText(int command, std::string_view text) override {
        calls.push_back("label " + std::to_string(command) + " " + std::string(text));
    }
    void ShowIndicators(int alwaysCurrent, int gridMode, int dragMode) override {
        // The three numbers stand without separators: 1, 0 and 2 give "indicators 102".
        calls.push_back("indicators " + std::to_string(alwaysCurrent) + std::to_string(gridMode) +
                        std::to_string(dragMode));
    }
    // Recorded as "argument <text>" followed by the message line.
    song::MessageAnswer ShowMessageWith(int text, std::string_view argument, int caption, int style) override {
        // The argument line must come first. ShowMessage then adds the message line and the style
        // and takes the next answer, so Messages() and the answer queue treat both kinds of box
        // alike.
        calls.push_back("argument " + std::string(argument));
        return ShowMessage(text, caption, style);
    }
};

}  // namespace tav::test
