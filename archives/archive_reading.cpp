/*
 * Finds where an archive begins, picks the archiver for its format, then pulls entries one at a
 * time until the data ends, proves damaged or the visitor declines. The path overload only opens
 * the stream and hands over to the scan overload.
 */
#include "archives/archive_reading.h"

#include "archives/detection.h"
#include "core/streams/file_stream.h"

namespace archives {

ArchiveReading ReadArchive(ArcScan& scan, const std::function<bool(const ArcEntry&)>& visit) {
    ArchiveReading reading;
    scan.start = 0;
    FindArchiveStart(scan);
    reading.archiver = DetectArchive(scan);
    // The outcome is still its default, NotArchive.
    if (!reading.archiver) return reading;
    for (;;) {
        const ArcStatus status = reading.archiver->GetFile(scan);
        if (status == ArcStatus::Damaged) {
            reading.outcome = ReadOutcome::Damaged;
            break;
        }
        if (status == ArcStatus::End) {
            // A lister left in the scan turns a normal end into External.
            reading.outcome = scan.lister ? ReadOutcome::External : ReadOutcome::Listed;
            break;
        }
        if (!visit(scan.entry)) {
            reading.outcome = ReadOutcome::Stopped;
            break;
        }
    }
    reading.lister = std::move(scan.lister);
    return reading;
}

ArchiveReading ReadArchive(std::string_view path, const std::function<bool(const ArcEntry&)>& visit) {
    core::TBufStream stream(path, core::StreamMode::Read);
    if (!stream.Ok()) return {.outcome = ReadOutcome::CannotOpen};
    ArcScan scan(stream, std::string(path));
    return ReadArchive(scan, visit);
}

}  // namespace archives
