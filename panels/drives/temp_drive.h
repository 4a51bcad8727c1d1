#pragma once

#include <string_view>

#include "panels/drives/list_drive.h"

namespace panels {

inline constexpr std::string_view kTempDriveName = "TEMP:";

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

TFileRecList& TempList();

// Adds the files that the list does not hold yet. For the entries of an archive, `prefix` is the archive's path.
void AddToTempPanel(const TFileRecList& files, std::string_view prefix = {});

// The list's record in the desktop file.
void StoreTempList(core::TStream& stream);
void LoadTempList(core::TStream& stream);

}  // namespace panels
