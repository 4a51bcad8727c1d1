/*
 * Checks how the settings of an archiver get from an INI file into a descriptor, through the
 * option editor and back, and through a stream. The tests write a small ARCHIVER.INI on a
 * temporary drive, open it as C:\ARCHIVER.INI and build the descriptor with NewArchiverById. Keys
 * that the file lacks take built-in defaults, so a test writes just the keys it is about. The two
 * stream tests call RegisterArchiverTypes before they put an object into the stream and get it
 * back.
 */
#include <gtest/gtest.h>

#include "archives/arc_file_list.h"
#include "archives/archiver.h"
#include "archives/detection.h"
#include "archives/formats/format.h"
#include "core/files/ini_file.h"
#include "core/objects/registry.h"
#include "core/streams/memory_stream.h"
#include "tests/support/host/temp_drive.h"
#include "tests/support/tui/built_resources.h"

namespace archives {
namespace {

class ArchiverSettings : public testing::Test {
protected:
    test::TempDrive drive;
};

TEST_F(ArchiverSettings, MissingFileGivesTheDefaultsAndOnlyZeroSwitchesOff) {
    // UseLFN=no leaves the switch on, because 0 is the value that turns it off, as PassDirNames=0
    // does. An empty ListChar becomes a blank and not the default character. Packer and the other
    // texts are missing from [ZIP] and come from the defaults.
    drive.Write("ARCHIVER.INI", "[ZIP]\nUseLFN=no\nPassDirNames=0\nListChar=\n[HA]\nPacker=ha2\n");
    const core::TIniFile ini("C:\\ARCHIVER.INI");
    const auto zip = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Zip), ini);
    EXPECT_EQ(zip->texts.packer, "PKZIP");
    EXPECT_EQ(zip->texts.bestCompression, "-exx");
    EXPECT_TRUE(zip->useLfn);
    EXPECT_FALSE(zip->passDirNames);
    EXPECT_EQ(zip->listChar, ' ');
    EXPECT_EQ(NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Ha), ini)->texts.packer, "ha2");
    const auto arj = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Arj), core::TIniFile("C:\\none.ini"));
    EXPECT_EQ(arj->texts.extract, "e -p1 -hf4 -v -jycv");
    EXPECT_EQ(arj->listChar, '!');
    EXPECT_TRUE(arj->passDirNames);
    // Ids run from 0 to kArchiverCount - 1, so the count itself is the first one that gives no
    // archiver.
    EXPECT_EQ(NewArchiverById(kArchiverCount, ini), nullptr);
}

TEST_F(ArchiverSettings, SuppliedFileCallsTheArchiversOfThisSystem) {
    // The link puts the built resources on the test drive, where a DOS path can reach them.
    drive.MakeLink("program", test::BuiltResourceDirectory());
    const core::TIniFile ini("C:\\program\\defaults\\ARCHIVER.INI");
    const auto zip = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Zip), ini);
    EXPECT_EQ(zip->texts.packer, "qvarc zip");
    EXPECT_EQ(zip->texts.add, "add");
    EXPECT_EQ(zip->listChar, '@');
    EXPECT_TRUE(zip->passDirNames);
    const auto arj = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Arj), ini);
    EXPECT_EQ(arj->texts.packer, "arj");
    // This is the text that the test above gets without any file, so for ARJ the supplied file
    // changes no extract options.
    EXPECT_EQ(arj->texts.extract, "e -p1 -hf4 -v -jycv");
    EXPECT_EQ(NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Arc), ini)->texts.unpacker, "qvarc arc");
    EXPECT_EQ(NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Rar), ini)->texts.packer, "RAR32");
}

TEST_F(ArchiverSettings, EveryTypeIdHasItsFormatAndSign) {
    for (int id = 0; id < kArchiverCount; ++id) {
        const auto archiver = NewArchiverById(static_cast<std::uint8_t>(id), core::TIniFile("C:\\none.ini"));
        ASSERT_NE(archiver, nullptr);
        EXPECT_EQ(static_cast<int>(archiver->GetID()), id);
        // The sign must lead back to the id it came from, which also proves that no two archivers
        // share a sign.
        EXPECT_EQ(ArchiverIdBySign(archiver->GetSign()), id);
        EXPECT_EQ(archiver->GetSign().size(), archiver->GetID() == ArchiverId::Ha ? 3u : 4u);
    }
    EXPECT_EQ(ArchiverIdBySign("zip:"), kNoArchiver);
}

TEST_F(ArchiverSettings, SavingWritesEverySectionWithAllItsKeys) {
    ASSERT_TRUE(SaveArchiverIni("C:\\ARCHIVER.INI"));
    const core::TIniFile ini("C:\\ARCHIVER.INI");
    // ZXZ stands for the sections with a full set of keys; "Packer" is the first key in its
    // section, as the HA check shows.
    EXPECT_EQ(ini.GetProfileKeys("ZXZ").size(), 25u);
    EXPECT_EQ(ini.GetProfileKeys("HA").front(), "Packer");
    EXPECT_EQ(ini.GetProfileString("TAR", "Add"), "-rvf");
    EXPECT_EQ(ini.GetProfileString("CAB", "Extract"), "/A /L .\\");
}

TEST_F(ArchiverSettings, TheEditorKeepsLongValuesThatWereNotChanged) {
    const std::string longAdd = "-a -wsh -some-very-long-option-list";
    drive.Write("ARCHIVER.INI", "[ZIP]\nAdd=" + longAdd + "\nMove=" + longAdd + "\n");
    const auto zip = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Zip), core::TIniFile("C:\\ARCHIVER.INI"));
    // The long option has 35 characters, and the fields for the dialog hold it cut to
    // kDialogOptionLength.
    ArchiverFields fields = GetArchiverFields(*zip);
    EXPECT_EQ(fields.texts.add.size(), kDialogOptionLength);
    fields.texts.move = "-m";
    // The add field comes back cut but otherwise as it was handed out, so the descriptor keeps its
    // full text. The move field differs from what was handed out and replaces the long one.
    SetArchiverFields(*zip, fields);
    EXPECT_EQ(zip->texts.add, longAdd);
    EXPECT_EQ(zip->texts.move, "-m");
}

TEST_F(ArchiverSettings, StoredDescriptorLoadsWithTheSameTexts) {
    RegisterArchiverTypes();
    // Garble and ListChar differ from the defaults, so the loaded object can have them only from
    // the stream. Erase is not in the file and shows that a default text is stored as well.
    drive.Write("ARCHIVER.INI", "[RAR]\nGarble=" + std::string(200, 'g') + "\nListChar=#\n");
    const auto rar = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Rar), core::TIniFile("C:\\ARCHIVER.INI"));
    core::TMemoryStream stream;
    stream.Put(*rar);
    stream.Seek(0);
    const auto loaded = stream.Get<TArchiver>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetID(), ArchiverId::Rar);
    EXPECT_EQ(loaded->texts.garble, rar->texts.garble);
    EXPECT_EQ(loaded->texts.erase, "d");
    EXPECT_EQ(loaded->listChar, '#');
}

TEST_F(ArchiverSettings, StoredFileListKeepsLargerNamesFirstAndItsBytes) {
    RegisterArchiverTypes();
    TArcFileList list;
    // The list runs from larger to smaller names without regard to case: Gamma, beta, alpha.
    // Compared by bytes, the capital G would put Gamma last.
    for (const std::string_view name : {"alpha", "Gamma", "beta"}) {
        ArcFileRecord record;
        record.text = "C:\\x.zip";
        record.name = name;
        record.data[14] = 7;
        EXPECT_TRUE(list.Insert(record));
    }
    core::TMemoryStream stream;
    stream.Put(list);
    stream.Seek(0);
    const auto loaded = stream.Get<TArcFileList>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Count(), 3);
    EXPECT_EQ(loaded->At(0).name, "Gamma");
    EXPECT_EQ(loaded->At(2).name, "alpha");
    EXPECT_EQ(loaded->At(1).data[14], 7);
}

}  // namespace
}  // namespace archives
