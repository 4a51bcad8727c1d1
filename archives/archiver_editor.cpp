/*
 * Lets the user edit one archiver's settings in a dialog, or writes out the settings of all
 * formats. For an edit, the descriptor read from the settings file becomes dialog fields and then
 * the dialog's record; once accepted, the record goes the same way back and the section is saved.
 * One open settings file serves both the reading and the writing, and the change is announced only
 * after it has been saved.
 */
#include "archives/archiver_editor.h"

#include <array>

#include "archives/detection.h"
#include "core/files/ini_file.h"
#include "resources/app/commands.h"
#include "resources/archives/archive_drive.h"
#include "resources/tui/message_box.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace archives {
namespace {

using namespace tui;
using Data = Dlg::ArchiverSetupData;
using Texts = ArchiverTexts;

// Pairs a member of the dialog's record with the text it shows. ToData and FromData walk the same
// pairs in opposite directions, so a text missing from the table would come back empty and wipe
// the stored one.
struct FieldOf {
    std::string Data::*field;
    std::string Texts::*text;
};

// In the order of the record.
constexpr std::array kFields{
    FieldOf{&Data::packer, &Texts::packer},
    FieldOf{&Data::unpacker, &Texts::unpacker},
    FieldOf{&Data::extract, &Texts::extract},
    FieldOf{&Data::extractWithPaths, &Texts::extractWithPathnames},
    FieldOf{&Data::add, &Texts::add},
    FieldOf{&Data::move, &Texts::move},
    FieldOf{&Data::erase, &Texts::erase},
    FieldOf{&Data::test, &Texts::test},
    FieldOf{&Data::forceMode, &Texts::forceMode},
    FieldOf{&Data::includePaths, &Texts::includePaths},
    FieldOf{&Data::garble, &Texts::garble},
    FieldOf{&Data::excludePaths, &Texts::excludePaths},
    FieldOf{&Data::recoveryRecord, &Texts::recoveryRecord},
    FieldOf{&Data::sfx, &Texts::sfx},
    FieldOf{&Data::solid, &Texts::solid},
    FieldOf{&Data::recurse, &Texts::recurseSubDirs},
    FieldOf{&Data::store, &Texts::storeCompression},
    FieldOf{&Data::fastest, &Texts::fastestCompression},
    FieldOf{&Data::fast, &Texts::fastCompression},
    FieldOf{&Data::normal, &Texts::normalCompression},
    FieldOf{&Data::good, &Texts::goodCompression},
    FieldOf{&Data::best, &Texts::bestCompression},
};

Data ToData(const ArchiverFields& fields) {
    Data data;
    for (const FieldOf& field : kFields) data.*field.field = fields.texts.*field.text;
    data.listChar = fields.listChar;
    data.passDirNames.Set(Data::PassDirNames::Pass, fields.passDirNames);
    data.useLfn.Set(Data::UseLfn::Long, fields.useLfn);
    return data;
}

ArchiverFields FromData(const Data& data) {
    ArchiverFields fields;
    for (const FieldOf& field : kFields) fields.texts.*field.text = data.*field.field;
    fields.listChar = data.listChar;
    fields.passDirNames = data.passDirNames.Has(Data::PassDirNames::Pass);
    fields.useLfn = data.useLfn.Has(Data::UseLfn::Long);
    return fields;
}

// Closing tells whether the settings reached the file, so EditArchiver has to call this before it
// announces the change.
bool Saved(core::TIniFile& ini) {
    if (ini.CloseProfile()) return true;
    ShowError(Text::CannotWriteFile, ArchiverIniPath());
    return false;
}

}  // namespace

void EditArchiver(std::uint8_t id) {
    core::TIniFile ini(ArchiverIniPath());
    const std::unique_ptr<TArchiver> archiver = NewArchiverById(id, ini);
    if (!archiver) return;
    auto dialog = LoadDialog(Dlg::ArchiverSetup);
    if (!dialog) return;
    std::string sign(archiver->GetSign());
    // Drops the colon: "ARJ:" makes the title end in " - ARJ".
    if (!sign.empty()) sign.pop_back();
    dialog->title += " - " + sign;
    Data data = ToData(GetArchiverFields(*archiver));
    // With any other answer nothing has been written to `ini`, so the settings stay as they were.
    if (dialog.Exec(data) != Cmd::Ok) return;
    // The descriptor still holds its uncut texts here, which SetArchiverFields needs to tell an
    // edited field from one merely shown cut.
    SetArchiverFields(*archiver, FromData(data));
    SaveArchiverSection(*archiver, ini);
    if (Saved(ini)) SendCommand(Application(), Cmd::SettingsChanged);
}

void SaveAllArchivers() {
    const auto window = ShowMessageWindow(GetString(Text::SavingArchivers));
    if (!SaveArchiverIni(ArchiverIniPath())) ShowError(Text::CannotWriteFile, ArchiverIniPath());
}

}  // namespace archives
