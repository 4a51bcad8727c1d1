#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/objects/collection.h"
#include "panels/tools/file_tools.h"
#include "tui/dialogs/static_text.h"

namespace fileops {

// The stored form of the files that wait to be printed, the first one being printed.
class TPrintQueue : public core::TCollection<std::string> {
public:
    static constexpr std::uint16_t kObjType = 5356;

    using TCollection::TCollection;
};

// The two lines under the print queue that tell what is being printed and how far it has gone. It carries the queue,
// the device and the place in the file being printed through the desktop file, so that printing goes on after a restart
// where it stopped.
class TPrintProgress : public tui::TStaticText {
public:
    static constexpr std::uint16_t kObjType = 5358;

    explicit TPrintProgress(const core::TRect& bounds);
    explicit TPrintProgress(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    std::string GetText() const override;
    void Draw() override;
    // Answers the window list for the print manager, whose dialog would not.
    void HandleEvent(tui::TEvent& event) override;
    void Awaken() override;
    // Closing the window while files wait is asked first; a second print manager from a desktop file is dropped.
    bool Valid(tui::CommandId command) override;

private:
    bool spare_ = false;
};

// Puts a file into the print queue, opening the printer when it is not open yet; false when it does not open.
bool PrintFile(std::string_view path);
// Brings the print manager to the front, opening it with an empty queue when nothing is being printed.
void OpenPrintManager();
void PrinterSetup();
// The idle work: one piece to the printer.
void PrintIdle();
// The buttons of the print manager.
void RemoveFromPrintQueue();
void PausePrinting();
// Drops the queue and the printer without printing, as a new program in the same process finds them.
void ForgetPrinting();

class TPrintTool : public panels::PrintTool {
public:
    void PrintSelectedFiles(const panels::TFileRecList& files, tui::TView& panel) override;
};

}  // namespace fileops
