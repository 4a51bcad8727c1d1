#pragma once

#include <string_view>

#include "panels/drives/list_drive.h"
#include "panels/drives/temp_list.h"

namespace panels {

// "TEMP:", a view of the program's one temporary list. Copying to it and erasing from it leave the disk alone.
class TTempDrive : public TListDrive {
public:
    explicit TTempDrive(int mode);
    explicit TTempDrive(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    TFileRecList& Files() override;

    std::string GetDirectory() const override { return std::string(kTempDriveName); }
    void GoRoot() override {}
    void AcceptFiles(const TFileRecList& files, tui::TView* panel, bool move) override;
    void EraseFiles(const TFileRecList& files) override;
};

}  // namespace panels
