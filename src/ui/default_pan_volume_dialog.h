// SPDX-License-Identifier: GPL-3.0-or-later
// The "Default Pan/Volume" dialog: the pan and volume every new note of a track starts with.
#pragma once
#include "song/default_pan_volume.h"
#include "ui/field_dialog.h"

namespace tav::ui {

// Buttons of the "Default Pan/Volume" dialog (the boxes are song::PanBoxes and song::VolumeBoxes).
enum class DefaultPanVolumeControl : int {
    Load = 1078,
    Save = 1079,
    CopyTrack1 = 1080,
    Preset1 = 1107,
    Volume95 = 1108,
    RandomPan = 1109,
    RandomVolume = 1111,
    Reset = 1112,
};

struct DialogContext;

// Shows the song's defaultPan and defaultVolume tables in 32 boxes; the buttons change only
// the boxes, OK checks and stores them. The tool windows are disabled while it exists.
class DefaultPanVolumeDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit DefaultPanVolumeDialog(DialogContext& context);
    ~DefaultPanVolumeDialog() override;

    song::DefaultFields Fields() const;
    void ShowFields(const song::DefaultFields& fields);

    // OK: stores and closes, or shows the first bad box's message and stays open.
    void OnOk();
    void OnLoad();
    void OnSave();

private:
    // Applies an action of the core to the boxes.
    template <typename Action>
    void Change(Action action);
    // The file name the load and save dialogs propose: the song's path ending in "pvi".
    QString ProposedPviName() const;

    DialogContext& context_;
};

}  // namespace tav::ui
