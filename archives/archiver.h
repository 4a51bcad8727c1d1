#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "archives/archive_scan.h"
#include "core/objects/object.h"

namespace core {
class TIniFile;
class TStream;
}  // namespace core

namespace archives {

// The formats, numbered as their signs sort. The number chooses the archiver's menu command and its settings.
enum class ArchiverId : std::uint8_t {
    Ace,
    Ain,
    Arc,
    Arj,
    Bs2,
    Bsa,
    Cab,
    Chz,
    Ha,
    Hap,
    Hpk,
    Hyp,
    Is3,
    Lha,
    Lim,
    Qrk,
    Rar,
    Sqz,
    Tar,
    Tgz,
    Uc2,
    Ufa,
    Zip,
    Zoo,
    Zxz,
};
inline constexpr int kArchiverCount = 25;
inline constexpr std::uint8_t kNoArchiver = 255;

// The texts that an archiver's command lines are made of, with the names of their ARCHIVER.INI keys. `S` is
// `std::string` in a descriptor and `std::string_view` in a format's defaults.
template <class S>
struct ArchiverStrings {
    S packer;                // adds, moves and deletes
    S unpacker;              // extracts and tests
    S extract;               // without the entries' paths
    S extractWithPathnames;  // keeping them
    S add;
    S move;    // adds, then erases the originals
    S garble;  // the password follows it directly
    S erase;   // "Delete"
    S test;
    S includePaths;  // store paths when adding
    S excludePaths;  // store names alone
    S forceMode;     // answer yes to every question
    S recoveryRecord;
    S sfx;  // a self-extracting archive
    S solid;
    S recurseSubDirs;
    S storeCompression;  // the compression levels, 0 to 5
    S fastestCompression;
    S fastCompression;
    S normalCompression;
    S goodCompression;
    S bestCompression;
};

using ArchiverTexts = ArchiverStrings<std::string>;

// What a format's archiver is when ARCHIVER.INI says nothing.
struct ArchiverDefaults {
    ArchiverStrings<std::string_view> texts;
    char listChar = ' ';
    bool passDirNames = false;
    bool useLfn = false;
};

struct FormatSpec;

// One archive format: how its archiver is called, as ARCHIVER.INI says, and how its directory is read. This type is
// the ARJ format; each other format derives its own.
class TArchiver : public core::TObject {
public:
    // Reads the format's section, "[ZIP]" and the like, of a settings file.
    TArchiver(const FormatSpec& format, const core::TIniFile& ini);
    TArchiver(const FormatSpec& format, core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // Reads the next entry from where the detector or the last call left the stream.
    virtual ArcStatus GetFile(ArcScan& scan);

    ArchiverId GetID() const;
    // "ZIP:", and "HA:" for the one format with a short sign.
    std::string_view GetSign() const;
    const FormatSpec& Format() const { return *format_; }

    ArchiverTexts texts;
    // Written before the name of a list file; a blank puts the names on the command line.
    char listChar = ' ';
    // Directories are named to the archiver, not expanded into their files.
    bool passDirNames = true;
    // The archiver understands long names.
    bool useLfn = true;

private:
    const FormatSpec* format_;
};

// The section of ARCHIVER.INI that holds a format's settings: its sign without the colon.
std::string_view ArchiverSection(const FormatSpec& format);
// Where the settings are: ARCHIVER.INI in the start directory.
std::string ArchiverIniPath();

// Writes a descriptor's section, every key, in the order that reads best.
void SaveArchiverSection(const TArchiver& archiver, core::TIniFile& ini);
// Writes every format's section, which fills in whatever keys are missing. False when the file could not be saved.
bool SaveArchiverIni(std::string_view iniPath);

// What the archiver dialog shows: the texts, the list character and the two switches.
struct ArchiverFields {
    ArchiverTexts texts;
    std::string listChar;
    bool passDirNames = false;
    bool useLfn = false;
};

inline constexpr std::size_t kDialogProgramLength = 255;
inline constexpr std::size_t kDialogOptionLength = 20;

// The dialog's fields for a descriptor. A command or option longer than its field is shown cut.
ArchiverFields GetArchiverFields(const TArchiver& archiver);
// Takes back what the dialog gives. A field that still holds the cut form of a longer value keeps that value whole.
void SetArchiverFields(TArchiver& archiver, const ArchiverFields& fields);

}  // namespace archives
