#pragma once

#include "app/run/hand_over.h"
#include "disktools/editor/disk_editor.h"
#include "editor/window/editor_style_window.h"

namespace disktools {

// The cursor's place in the area, and the marked block with its length, on the window's bottom frame.
class TDiskEditIndicator : public tui::TView {
public:
    TDiskEditIndicator(const core::TRect& bounds, TDiskEditor* editor);
    void Draw() override;

    TDiskEditor* editor = nullptr;
};

// The disk editor's window: a header line over the sector editor, and the commands that choose what it shows or act
// on its marked block as a whole. It is closed before any command runs, and is not kept with the desktop.
class TDiskEditWindow : public editor::TEditorStyleWindow, public app::ClosedBeforeCommands {
public:
    // Null where the current drive has no FAT to reach.
    static std::unique_ptr<TDiskEditWindow> Init(const core::TRect& bounds);

    void HandleEvent(tui::TEvent& event) override;

    TDiskEditor* Editor() const { return editor_; }

private:
    explicit TDiskEditWindow(const core::TRect& bounds);

    bool SwitchDrive(char letter);
    void ShowFile();
    void ShowDirectory();
    void ShowDrive();
    void ShowClusters();
    void ShowSectors();
    void FillBlock();
    void SaveBlock();

    TDiskEditor* editor_ = nullptr;
};

// The command of the menu: opens a disk editor on the current drive, or says how to map an image.
void OpenDiskEditor();
// Why drive `letter` is closed to these tools: the image is damaged, direct FAT access is off for it, its boot sector
// has changed into one that they cannot use, or it is no image at all (dialog 66, which tells how to map one).
void ShowNeedFatDrive(char letter);

}  // namespace disktools
