#pragma once

#include <string_view>

#include "panels/records/file_rec_list.h"

// The one temporary list of the program, which "TEMP:" shows.

namespace panels {

inline constexpr std::string_view kTempDriveName = "TEMP:";

TFileRecList& TempList();

// Adds the files that the list does not hold yet. For the entries of an archive, `prefix` is the archive's path.
void AddToTempPanel(const TFileRecList& files, std::string_view prefix = {});

// The list's record in the desktop file.
void StoreTempList(core::TStream& stream);
void LoadTempList(core::TStream& stream);

}  // namespace panels
