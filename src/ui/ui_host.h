// SPDX-License-Identifier: GPL-3.0-or-later
// The Host the core talks to in the editor: view and menu calls go to the main window; its
// sound port is the workspace's engine port.
#pragma once
#include <QString>
#include <map>
#include <utility>

#include "song/host.h"
#include "ui/message_presenter.h"

namespace tav::ui {

class MainWindow;

// Message boxes are modal QMessageBoxes owned by the main window unless another presenter is set.
class UiHost : public song::Host, private MessagePresenter {
public:
    explicit UiHost(MainWindow& window) : window_(window) {}
    UiHost(const UiHost&) = delete;
    UiHost& operator=(const UiHost&) = delete;

    // Shows the message boxes instead of a modal QMessageBox (tests, scripted runs); the
    // presenter must outlive the host.
    void SetMessagePresenter(MessagePresenter& presenter) { presenter_ = &presenter; }

    song::MessageAnswer ShowMessage(int text, int caption, int style) override;
    // The workspace's engine port.
    song::SoundPort& Sound() override;
    void SetHorizontalExtent(int steps) override;
    void RebuildStrips(int beatsPerMeasure, int stepsPerBeat) override;
    void SetScrollX(int x) override;
    void RedrawView() override;
    void CheckMenuItem(int command, bool checked) override;
    void EnableMenuItem(int command, bool enabled) override;
    void SetWindowTitle(std::string_view title) override;
    void SetMenuItemText(int command, std::string_view text) override;
    void ShowIndicators(int alwaysCurrent, int gridMode, int dragMode) override;
    song::MessageAnswer ShowMessageWith(int text, std::string_view argument, int caption, int style) override;

    // Control texts and the indicators go to the main window's tool windows once they exist;
    // until then (and always in tests without them) the texts are only kept.
    // The last text written to a tool-window control (kept until the tool windows exist).
    QString ControlText(song::ToolWindow window, int control) const;

protected:
    void WriteControl(song::ToolWindow window, int control, std::string_view text) override;

private:
    // The modal box.
    song::MessageAnswer Present(int text, const QString& body, int caption, int style) override;

    MainWindow& window_;
    MessagePresenter* presenter_ = this;
    std::map<std::pair<int, int>, QString> controlTexts_;
};

}  // namespace tav::ui
