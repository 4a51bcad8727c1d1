/*
 * Has an outside archiver list its own AIN or UC2 archive, then turns the text it wrote into
 * entries. The first half builds a job whose output goes to a file in the temp directory, and a
 * restart action that carries the sign, that file and the archive. The second half parses the
 * action, picks the reader by its sign, and stores the items it gathers from the lines. The
 * action's text links the two halves, so a change to its form must be made in both the builder and
 * the parser.
 */
#include "archives/formats/external_listing.h"

#include "app/directories.h"
#include "archives/archiver.h"
#include "archives/entry_names.h"
#include "archives/listing/arc_listing.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/files/text_reader.h"
#include "core/text/strings.h"
#include "core/time/dates.h"

namespace archives {
namespace {

constexpr std::string_view kListingName = "!!!QV!!!.TMP";
constexpr std::string_view kUc2ResultName = "U$~RESLT.OK";
constexpr std::string_view kAinSign = "AIN:";
constexpr std::string_view kUc2Sign = "UC2:";
// Both signs have this length with their colon. The UC2 reader also cuts its line keys to it, so
// "DATE(MDY)" is matched as "DATE".
constexpr std::size_t kSignLength = 4;
constexpr int kAinSkippedLines = 4;

std::string Trimmed(std::string text) {
    core::TrimLeft(text);
    core::TrimRight(text);
    return text;
}

// The characters of a text that a field starts and ends at, counted from 1 as the listings' columns are.
std::string_view Columns(std::string_view text, std::size_t first, std::size_t last) {
    // Without this test substr would throw on a line too short to reach the field. A field that is
    // only partly there is clipped instead, and `first` must be at least 1.
    if (first > text.size()) return {};
    return text.substr(first - 1, last - first + 1);
}

// Skips whatever is not a digit, so " 12 files" gives 12 and no digits give 0. Once the value has
// seven digits the rest are ignored, which keeps it within an int: "12345678" gives 1234567.
int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        if (core::IsDigit(c) && value < 1'000'000) value = value * 10 + (c - '0');
    }
    return value;
}

std::uint64_t BigNumber(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        // Below this limit ten times the value plus a digit still fits in 64 bits; later digits
        // are dropped rather than wrapping around.
        if (core::IsDigit(c) && value < UINT64_MAX / 10) value = value * 10 + (c - '0');
    }
    return value;
}

// The text between the first "[" and the "]" after it; none when that is empty.
std::optional<std::string> Bracketed(std::string_view text) {
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos || close == open + 1) return std::nullopt;
    return std::string(text.substr(open + 1, close - open - 1));
}

// One entry as it is pieced together. The optional fields tell a size of 0 from a size that was
// not given.
struct ListedItem {
    std::optional<std::string> name;
    bool isDirectory = false;
    std::optional<std::uint64_t> size;
};

// An item without a name, or a file without a size, says too little to be listed. A directory is marked by the "\\"
// that ends its name alone, as the listing's own records of directories are.
void StoreItem(TArcListing& listing, const ListedItem& item, const host::CalendarTime& time) {
    if (!item.name || (!item.isDirectory && !item.size)) return;
    const EntryPath entry = MakeEntryPath(*item.name, item.isDirectory);
    if (entry.NamesRoot()) return;
    // Only a directory can lack its size here, and it counts as 0. The listings yield one size for
    // an item, so it is passed for both size arguments.
    const std::uint64_t size = item.size.value_or(0);
    listing.AddEntry(entry.path, entry.key, size, size, core::PackTime(time), {});
}

}  // namespace

std::string ExternalListingPath() { return core::MakePath(app::TempDirectory(), kListingName); }

ExternalLister MakeExternalLister(const TArchiver& archiver, std::string_view command, std::string_view archive) {
    const std::string listing = ExternalListingPath();
    host::JobStep step;
    step.directory = app::TempDirectory();
    step.words = {host::JobWord::Setting(archiver.texts.unpacker), host::JobWord::Setting(std::string(command)),
                  host::JobWord::Path(std::string(archive))};
    step.outputFile = listing;
    ExternalLister lister;
    lister.job.steps.push_back(std::move(step));
    // For a UC2 archive this gives "[UC2:", the listing's path, "]" and the archive. The path must
    // be the one set as the step's output file, since the import opens what the action names.
    lister.restartAction = "[" + std::string(archiver.GetSign()) + listing + "]" + std::string(archive);
    return lister;
}

std::optional<ExternalListingRequest> ParseListingRequest(std::string_view action) {
    if (action.size() < kSignLength) return std::nullopt;
    ExternalListingRequest request;
    request.sign = action.substr(0, kSignLength);
    if (request.sign != kAinSign && request.sign != kUc2Sign) return std::nullopt;
    const std::string_view rest = action.substr(kSignLength);
    // The first "]" ends the listing file, so that path must not contain one, while the archive's
    // name after it may.
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    request.listingFile = rest.substr(0, close);
    request.archive = rest.substr(close + 1);
    return request;
}

// Records of lines such as "FILE", "NAME=[README.TXT]", "DATE(MDY)=01-31-1996", "TIME(HMS)=12:30:00", "SIZE=1234",
// under "LIST [\DOCS]" lines that name their directory; "END" ends the listing.
std::unique_ptr<TArcListing> ReadUc2Listing(core::TTextReader& reader) {
    auto listing = std::make_unique<TArcListing>();
    std::string prefix = "\\";
    ListedItem item;
    host::CalendarTime time;
    time.year = 1980;
    std::string line;
    while (reader.ReadLn(line)) {
        line = Trimmed(line);
        const std::string key = line.substr(0, kSignLength);
        if (key == "LIST") {
            // A "LIST" line without a bracketed name leaves the directory as it was. "[\DOCS]"
            // becomes "\DOCS\", while "[\]" already ends in the separator and is not doubled.
            if (const auto dir = Bracketed(line)) prefix = *dir;
            if (!prefix.ends_with('\\')) prefix += '\\';
            continue;
        }
        if (key == "FILE" || key == "DIR" || key == "END") {
            // A record has no end mark of its own: the start of the next one, or "END", stores the
            // item gathered so far. Before the first record the item has no name, so nothing is
            // stored. An item still open when the reading stops elsewhere is dropped.
            StoreItem(*listing, item, time);
            item = {};
            if (key == "END") break;
            item.isDirectory = key == "DIR";
            if (item.isDirectory) item.size = 0;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) break;
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (key == "NAME") {
            // The directory is joined on now, not when the item is stored, because a "LIST" line
            // may change the prefix in between.
            if (const auto name = Bracketed(value)) item.name = prefix + *name;
        } else if (key == "DATE") {
            // "01-31-1996" has the month in columns 1 and 2, the day in 4 and 5 and the year in 7
            // to 10.
            time.month = Number(Columns(value, 1, 2));
            time.day = Number(Columns(value, 4, 5));
            time.year = Number(Columns(value, 7, 10));
        } else if (key == "TIME") {
            time.hour = Number(Columns(value, 1, 2));
            time.minute = Number(Columns(value, 4, 5));
            time.second = Number(Columns(value, 7, 10));
        } else if (key == "SIZE") {
            item.size = BigNumber(value);
        }
    }
    return listing;
}

// After a summary line ("... :  12 files, ... 54%") and four more lines, one line for each file: its name, then its
// size, its date ("01-31-96") and its time ("12:30:00"); a name that fills the line has its data on the next.
std::unique_ptr<TArcListing> ReadAinListing(core::TTextReader& reader) {
    auto listing = std::make_unique<TArcListing>();
    std::string line;
    bool summary = false;
    // Testing `summary` first keeps the summary line in `line` for the count below; another read
    // would overwrite it.
    while (!summary && reader.ReadLn(line)) {
        summary = Columns(line, 9, 10) == ": " && line.find('%', 50) != std::string::npos;
    }
    const std::size_t comma = line.find(',');
    // A comma at index 11 or later leaves at least one character for the count, which starts at
    // index 10, and keeps the subtraction below from wrapping.
    if (!summary || comma == std::string::npos || comma < 11 || reader.AtEof()) return listing;
    int count = Number(std::string_view(line).substr(10, comma - 10));
    for (int i = 0; i < kAinSkippedLines; ++i) reader.ReadLn(line);
    host::CalendarTime time;
    time.year = 1980;
    // The count ends the loop, so text after the last file is not taken for an entry.
    while (count > 0 && reader.ReadLn(line)) {
        line = Trimmed(line);
        std::string name;
        std::string data;
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) {
            name = line;
            if (!reader.ReadLn(data)) break;
            data = Trimmed(data);
        } else {
            name = line.substr(0, blank);
            data = line.substr(blank + 1);
            core::TrimLeft(data);
        }
        // Returns the run of characters up to the next blank and moves `from` to the start of the
        // following one. Past the end it yields empty text. The results are views into `data`,
        // which must stay unchanged while they are used.
        const auto field = [&data](std::size_t& from) {
            const std::size_t end = std::min(data.find(' ', from), data.size());
            const std::string_view text = std::string_view(data).substr(from, end - from);
            from = std::min(data.find_first_not_of(' ', end), data.size());
            return text;
        };
        std::size_t at = 0;
        const std::uint64_t size = BigNumber(field(at));
        const std::string_view date = field(at);
        const std::string_view clock = field(at);
        time.month = Number(Columns(date, 1, 2));
        time.day = Number(Columns(date, 4, 5));
        std::string year(Columns(date, 7, 9));
        core::TrimRight(year);
        time.year = Number("19" + year);
        // Two-digit years run from 1980 to 2079: "96" gives 1996, while "05" first gives 1905 and
        // then 2005.
        if (time.year < 1980) time.year += 100;
        time.hour = Number(Columns(clock, 1, 2));
        time.minute = Number(Columns(clock, 4, 5));
        time.second = Number(Columns(clock, 7, 8));
        StoreItem(*listing, {.name = "\\" + name, .isDirectory = false, .size = size}, time);
        --count;
    }
    return listing;
}

ImportedListing ReadExternalListing(std::string_view action, std::string_view resultDir) {
    ImportedListing imported;
    const auto request = ParseListingRequest(action);
    if (!request) return imported;
    imported.archive = request->archive;
    if (request->sign == kUc2Sign) {
        const std::string result = core::MakePath(resultDir, kUc2ResultName);
        if (!core::FileExists(result)) {
            imported.outcome = ImportOutcome::ArchiverFailed;
            return imported;
        }
        // Erased before the listing is read, so that this result cannot vouch for a later run that
        // fails.
        core::EraseFileEx(result);
        core::NotifyDirChanged(result);
    }
    {
        // The block closes the reader before the file is erased below, as an open file may refuse
        // deletion.
        auto reader = core::TTextReader::Open(request->listingFile);
        if (!reader) {
            imported.outcome = ImportOutcome::Unreadable;
            return imported;
        }
        imported.listing = request->sign == kUc2Sign ? ReadUc2Listing(*reader) : ReadAinListing(*reader);
    }
    core::EraseFileEx(request->listingFile);
    core::NotifyDirChanged(request->listingFile);
    imported.outcome = imported.listing->EntryCount() == 0 ? ImportOutcome::Empty : ImportOutcome::Done;
    // Leaves `listing` set only when the outcome is Done.
    if (imported.outcome == ImportOutcome::Empty) imported.listing.reset();
    return imported;
}

}  // namespace archives
