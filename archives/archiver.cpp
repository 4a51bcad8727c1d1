/*
 * Moves an archiver's settings between the settings file, a binary stream, the descriptor and the
 * dialog's fields. One table ties each text's key to its member, its default and its dialog
 * length, and the code for the settings file and the dialog walks it from end to end. The stream
 * form takes the same rows through a separate order table, so the two must be changed together.
 * Saving all formats builds each descriptor from the file, then writes it back to the same file.
 */
#include "archives/archiver.h"

#include <array>

#include "app/directories.h"
#include "archives/detection.h"
#include "archives/formats/format.h"
#include "core/files/ini_file.h"
#include "core/streams/stream.h"

namespace archives {
namespace {

using TextField = std::string ArchiverTexts::*;
using DefaultField = std::string_view ArchiverStrings<std::string_view>::*;

// Member pointers let one loop serve every text: `text` picks the member of a descriptor,
// `fallback` the matching one of a format's defaults. `dialogLength` limits only what the dialog
// shows, not what is stored.
struct TextKey {
    std::string_view name;
    TextField text;
    DefaultField fallback;
    std::size_t dialogLength;
};

using T = ArchiverTexts;
using D = ArchiverStrings<std::string_view>;
constexpr std::size_t kProgram = kDialogProgramLength;
constexpr std::size_t kOption = kDialogOptionLength;

// In the order of the settings file's sections.
constexpr std::array kTextKeys{
    TextKey{"Packer", &T::packer, &D::packer, kProgram},
    TextKey{"Unpacker", &T::unpacker, &D::unpacker, kProgram},
    TextKey{"Extract", &T::extract, &D::extract, kOption},
    TextKey{"ExtractWithPathnames", &T::extractWithPathnames, &D::extractWithPathnames, kOption},
    TextKey{"Add", &T::add, &D::add, kOption},
    TextKey{"Move", &T::move, &D::move, kOption},
    TextKey{"Garble", &T::garble, &D::garble, kOption},
    TextKey{"Delete", &T::erase, &D::erase, kOption},
    TextKey{"Test", &T::test, &D::test, kOption},
    TextKey{"IncludePaths", &T::includePaths, &D::includePaths, kOption},
    TextKey{"ExcludePaths", &T::excludePaths, &D::excludePaths, kOption},
    TextKey{"ForceMode", &T::forceMode, &D::forceMode, kOption},
    TextKey{"RecoveryRecord", &T::recoveryRecord, &D::recoveryRecord, kOption},
    TextKey{"SFX", &T::sfx, &D::sfx, kOption},
    TextKey{"Solid", &T::solid, &D::solid, kOption},
    TextKey{"RecurseSubDirs", &T::recurseSubDirs, &D::recurseSubDirs, kOption},
    TextKey{"StoreCompression", &T::storeCompression, &D::storeCompression, kOption},
    TextKey{"FastestCompression", &T::fastestCompression, &D::fastestCompression, kOption},
    TextKey{"FastCompression", &T::fastCompression, &D::fastCompression, kOption},
    TextKey{"NormalCompression", &T::normalCompression, &D::normalCompression, kOption},
    TextKey{"GoodCompression", &T::goodCompression, &D::goodCompression, kOption},
    TextKey{"BestCompression", &T::bestCompression, &D::bestCompression, kOption},
};

// These three values are not texts, so they stand outside the table, and each function that loads
// or saves settings has to handle them itself.
constexpr std::string_view kListCharKey = "ListChar";
constexpr std::string_view kPassDirNamesKey = "PassDirNames";
constexpr std::string_view kUseLfnKey = "UseLFN";

// The stored form has Delete before Garble.
constexpr std::array<std::size_t, kTextKeys.size()> kStoredOrder{0,  1,  2,  3,  4,  5,  7,  6,  8,  9,  10,
                                                                 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

std::string_view SwitchText(bool on) { return on ? "1" : "0"; }

// Only "0" is off; anything else, nothing included, is on.
bool ReadSwitch(const core::TIniFile& ini, std::string_view section, std::string_view key, bool fallback) {
    // The fallback goes in as "0" or "1", so that it passes the same comparison as a value from
    // the file.
    return ini.GetProfileString(section, key, SwitchText(fallback)) != "0";
}

}  // namespace

std::string_view ArchiverSection(const FormatSpec& format) { return format.sign.substr(0, format.sign.size() - 1); }

// The name is appended as it is, so the start directory has to end with its separator.
std::string ArchiverIniPath() { return app::StartDirectory() + "ARCHIVER.INI"; }

TArchiver::TArchiver(const FormatSpec& format, const core::TIniFile& ini) : format_(&format) {
    const std::string_view section = ArchiverSection(format);
    const ArchiverDefaults& defaults = format.defaults;
    for (const TextKey& key : kTextKeys) {
        texts.*key.text = ini.GetProfileString(section, key.name, defaults.texts.*key.fallback);
    }
    const std::string list = ini.GetProfileString(section, kListCharKey, std::string(1, defaults.listChar));
    // An empty value becomes a blank, and of a longer one only the first character counts: "@x"
    // gives '@'.
    listChar = list.empty() ? ' ' : list.front();
    passDirNames = ReadSwitch(ini, section, kPassDirNamesKey, defaults.passDirNames);
    useLfn = ReadSwitch(ini, section, kUseLfnKey, defaults.useLfn);
}

// Mirrors Store: 22 texts in the stored order, then the list character and the two switches. The
// stream holds no key names, so a change of order or count on one side alone would shift every
// later value.
TArchiver::TArchiver(const FormatSpec& format, core::TStream& stream) : format_(&format) {
    // The order table takes its size from the key table. A key added there without an index here
    // would leave a 0 at the end, and the packer would be read a second time.
    for (const std::size_t index : kStoredOrder) texts.*kTextKeys[index].text = stream.ReadStr();
    listChar = static_cast<char>(stream.Read<std::uint8_t>());
    passDirNames = stream.Read<bool>();
    useLfn = stream.Read<bool>();
}

void TArchiver::Store(core::TStream& stream) const {
    for (const std::size_t index : kStoredOrder) stream.WriteStr(texts.*kTextKeys[index].text);
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(listChar));
    stream.Write(passDirNames);
    stream.Write(useLfn);
}

ArcStatus TArchiver::GetFile(ArcScan& scan) { return ReadArjEntry(scan); }

ArchiverId TArchiver::GetID() const { return format_->id; }

std::string_view TArchiver::GetSign() const { return format_->sign; }

// A new key comes first in its section, so writing the keys last to first leaves them in the order of the table.
void SaveArchiverSection(const TArchiver& archiver, core::TIniFile& ini) {
    const std::string_view section = ArchiverSection(archiver.Format());
    // Written before the texts, these end up below them, as ListChar, PassDirNames and UseLFN.
    ini.WriteProfileString(section, kUseLfnKey, SwitchText(archiver.useLfn));
    ini.WriteProfileString(section, kPassDirNamesKey, SwitchText(archiver.passDirNames));
    ini.WriteProfileString(section, kListCharKey, std::string(1, archiver.listChar));
    for (auto key = kTextKeys.rbegin(); key != kTextKeys.rend(); ++key) {
        ini.WriteProfileString(section, key->name, archiver.texts.*key->text);
    }
}

bool SaveArchiverIni(std::string_view iniPath) {
    core::TIniFile ini(iniPath);
    for (int id = 0; id < kArchiverCount; ++id) {
        // Reading from the file about to be written keeps the values it already has. The result is
        // used unchecked, so every number below kArchiverCount must have a format.
        const std::unique_ptr<TArchiver> archiver = NewArchiverById(static_cast<std::uint8_t>(id), ini);
        SaveArchiverSection(*archiver, ini);
    }
    return static_cast<bool>(ini.CloseProfile());
}

ArchiverFields GetArchiverFields(const TArchiver& archiver) {
    ArchiverFields fields;
    for (const TextKey& key : kTextKeys) {
        fields.texts.*key.text = (archiver.texts.*key.text).substr(0, key.dialogLength);
    }
    // A blank is shown as an empty field, which SetArchiverFields turns back into a blank.
    fields.listChar = archiver.listChar == ' ' ? std::string() : std::string(1, archiver.listChar);
    fields.passDirNames = archiver.passDirNames;
    fields.useLfn = archiver.useLfn;
    return fields;
}

void SetArchiverFields(TArchiver& archiver, const ArchiverFields& fields) {
    for (const TextKey& key : kTextKeys) {
        std::string& stored = archiver.texts.*key.text;
        const std::string& shown = fields.texts.*key.text;
        // Compares with the same cut that GetArchiverFields made. A 25-character option shows its
        // first 20; if these come back unchanged, all 25 stay, but any edit replaces the whole
        // value with the field's text.
        if (shown != stored.substr(0, key.dialogLength)) stored = shown;
    }
    archiver.listChar = fields.listChar.empty() ? ' ' : fields.listChar.front();
    archiver.passDirNames = fields.passDirNames;
    archiver.useLfn = fields.useLfn;
}

}  // namespace archives
