#pragma once

#include <string_view>

#include "panels/tools/file_tools.h"

namespace fileops {

// Puts a file into the print queue, opening the printer when it is not open yet.
void PrintFile(std::string_view path);
void PrinterSetup();
// The idle work: one piece to the printer.
void PrintIdle();
// The buttons of the print manager.
void RemoveFromPrintQueue();
void PausePrinting();

class TPrintTool : public panels::PrintTool {
public:
    void PrintSelectedFiles(const panels::TFileRecList& files, tui::TView& panel) override;
};

}  // namespace fileops
