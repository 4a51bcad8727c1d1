#include "archives/drive/archive_tools.h"

#include "archives/drive/arc_drive.h"
#include "archives/drive/archive_operations.h"
#include "archives/archive_reading.h"
#include "core/files/files.h"
#include "core/files/paths.h"

namespace archives {

std::unique_ptr<panels::TDrive> TArchiveTools::OpenContainer(std::string_view path, int viewMode) {
    const std::size_t from = path.size() > 2 && path[1] == ':' ? 2 : 0;
    const std::size_t colon = path.find(':', from);
    const std::string_view archive = path.substr(0, colon);
    const std::string_view inner = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    const auto info = core::GetFileInfo(archive);
    if (!info || info->kind != host::FileKind::Regular) return nullptr;
    return TArcDrive::Open(archive, inner, viewMode);
}

std::string TArchiveTools::ArchivePathOf(const panels::TDrive& archive) {
    return static_cast<const TArcDrive&>(archive).PlacePath();
}

bool TArchiveTools::ReadArchiveDirectory(panels::TDrive& archive) {
    return static_cast<TArcDrive&>(archive).ReadArchiveDirectory();
}

void TArchiveTools::ExtractArchive(std::string_view path) { ExtractWholeArchive(path); }

bool TArchiveTools::AddUnpackSteps(host::Job& job, const panels::UnpackRequest& request) {
    return archives::AddUnpackSteps(job, request);
}

void TArchiveTools::RunArchiverOnFiles(std::string_view archiveName, const panels::TFileRecList& files,
                                       tui::TView& panel) {
    PackFiles(archiveName, files, &panel, false);
}

bool TArchiveTools::CopyToArchive(std::string_view target, const panels::CopyRequest& request) {
    const std::optional<ArchivePlace> place = ParseArchivePlace(target);
    if (!place) return false;
    std::string sign = place->sign;
    if (sign.empty()) {
        const ArchiveReading reading = ReadArchive(place->archive, [](const ArcEntry&) { return false; });
        if (reading.archiver) sign = reading.archiver->GetSign();
    }
    PackFiles(place->archive, request.files, request.panel, request.move, place->inner, sign);
    return true;
}

}  // namespace archives
