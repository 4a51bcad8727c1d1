#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/objects/registry.h"
#include "main/tool.h"

namespace korvalith {
namespace {

// Every type that a stored desktop, configuration or listing may hold, with its number in the stream.
// Whether a type is written to streams. A rebuilt one is made again by its owner when that is loaded, and an absent
// one has no class of its own here.
enum class Kept { Stored, Rebuilt, Absent };

// Every type that a stored desktop, configuration or listing may name, with its number in the stream. A type that is
// registered under a class of another name gives that name too; a class template's name is not compared.
struct StoredType {
    std::uint16_t objType;
    std::string_view name;
    Kept kept = Kept::Stored;
    std::string_view className = {};
};

constexpr std::array kStoredTypes{
    StoredType{1, "TView"},
    StoredType{2, "TFrame"},
    StoredType{3, "TScrollBar"},
    StoredType{4, "TScroller"},
    StoredType{5, "TListViewer"},
    StoredType{6, "TGroup"},
    StoredType{7, "TWindow"},
    StoredType{8, "TPanelScrollBar"},
    StoredType{9, "TColorMark"},
    StoredType{10, "TDialog"},
    StoredType{11, "TInputLine"},
    StoredType{12, "TButton"},
    StoredType{13, "TCluster"},
    StoredType{14, "TRadioButtons"},
    StoredType{15, "TCheckBoxes"},
    StoredType{16, "TListBox"},
    StoredType{17, "TStaticText"},
    StoredType{18, "TLabel"},
    StoredType{19, "THistory"},
    StoredType{20, "TParamText"},
    StoredType{21, "TColorSelector"},
    StoredType{22, "TMonoSelector"},
    StoredType{23, "TColorDisplay"},
    StoredType{24, "TColorGroupList"},
    StoredType{25, "TColorItemList"},
    StoredType{26, "TColorDialog"},
    StoredType{27, "TMultiCheckBoxes"},
    StoredType{28, "TColorPartSelector"},
    StoredType{29, "THexLineEditor"},
    StoredType{30, "TBackground"},
    StoredType{31, "TDesktop"},
    StoredType{32, "TStringCache", Kept::Absent},  // the language texts are cached in a map
    StoredType{40, "TMenuBar"},
    StoredType{41, "TMenuBox"},
    StoredType{42, "TStatusLine"},
    StoredType{43, "TPopupMenu"},
    StoredType{44, "TQuickDirMenu", Kept::Absent},  // the quick-directory menu is a menu box made when it opens
    StoredType{50, "TCollection"},
    StoredType{51, "TStringCollection"},
    StoredType{52, "TStringTable"},
    StoredType{60, "TFileInputLine"},
    StoredType{61, "TFileCollection", Kept::Absent},  // no class of this name
    StoredType{62, "TFileList"},
    StoredType{63, "TFileInfoPane"},
    StoredType{64, "TFileDialog"},
    StoredType{68, "TSortedListBox"},
    StoredType{69, "TPCharCollection"},
    StoredType{81, "TFilterValidator"},
    StoredType{82, "TRangeValidator"},
    StoredType{910, "TAsciiTableGrid"},
    StoredType{911, "TAsciiTableStatus"},
    StoredType{912, "TAsciiTableWindow"},
    StoredType{1060, "TCellList"},
    StoredType{3330, "TDirTreeView"},
    StoredType{3331, "TTreeCacheWatcher"},
    StoredType{3332, "TDirTreeWindow"},
    StoredType{3333, "TDirTreeWindowView"},
    StoredType{3334, "TChooseDirDialog", Kept::Absent},  // no class of this name
    StoredType{3335, "TTreeInfoLine"},
    StoredType{3336, "TTreePanel"},
    StoredType{3340, "TPanelWindow"},
    StoredType{3350, "TFilePanel"},
    StoredType{3351, "TPanelInfoLine"},
    StoredType{3352, "TPanelTitle"},
    StoredType{3353, "TPanelDivider"},
    StoredType{3354, "TFilePanelScrollBar"},
    StoredType{3360, "TFileRecList"},
    StoredType{3361, "TInfoPanel"},
    StoredType{3362, "TNetWareInfoView"},
    StoredType{3370, "TFileViewer"},
    StoredType{3371, "TViewerWindow"},
    StoredType{3372, "TLongScrollBar"},
    StoredType{3373, "TQuickViewer"},
    StoredType{3570, "TViewerIndicator"},
    StoredType{4090, "TTrashCan"},
    StoredType{4091, "TWordList"},
    StoredType{4354, "TDrive"},
    StoredType{4355, "TListDrive"},
    StoredType{4356, "TArcDrive"},
    StoredType{4357, "TTempDrive"},
    StoredType{4358, "TTapeDrive"},
    StoredType{5331, "TPhoneBook", Kept::Absent},  // no class of this name: the phone book is a file of its own
    StoredType{5356, "TPrintQueue"},
    StoredType{5357, "TPrintQueueList", Kept::Absent},  // no class of this name
    StoredType{5358, "TPrintProgress"},
    StoredType{5359, "TPrintManagerDialog", Kept::Absent},  // no class of this name
    StoredType{6333, "TSheetWindow"},
    StoredType{6334, "TSheetView", Kept::Rebuilt},      // made again by the sheet window
    StoredType{6335, "TCellInputLine", Kept::Rebuilt},  // made again by the sheet window
    StoredType{6340, "TEditor", Kept::Absent},          // one class, TEditor, stored as 6346
    StoredType{6341, "TEditorIndicator"},
    StoredType{6342, "TEditorWindow"},
    StoredType{6343, "TEditorScrollBar"},
    StoredType{6344, "TEditorFrame"},
    StoredType{6345, "TBookmarkIndicator"},
    StoredType{6346, "TFileEditor", Kept::Stored, "TEditor"},
    StoredType{6351, "TTerminalWindow"},
    StoredType{6352, "TTerminalView"},
    StoredType{6353, "TScrollBackWindow"},
    StoredType{6354, "TScrollBackView"},
    StoredType{6361, "TUserScreenWindow"},
    StoredType{6362, "TUserScreenScroller"},
    StoredType{6371, "TGameWindow"},
    StoredType{6372, "TGameBoard", Kept::Rebuilt},      // made again by the game window
    StoredType{6373, "TGameScorePane", Kept::Rebuilt},  // made again by the game window
    StoredType{6652, "TTerminalStatusLine"},
    StoredType{7330, "TPhoneEntry", Kept::Rebuilt},  // kept in the phone book file
    StoredType{7331, "TDialerDialog"},
    StoredType{7339, "TArcFileList"},
    StoredType{7356, "TUserScreenView"},
    StoredType{8330, "TPhoneGroup", Kept::Rebuilt},  // kept in the phone book file
    StoredType{8331, "TDialListBox", Kept::Absent},  // the dialler lists its numbers in a TListBoxOf
    StoredType{8332, "TTwoLineView"},
    StoredType{9201, "TAceArchiver"},
    StoredType{9202, "TAinArchiver"},
    StoredType{9203, "TArcArchiver"},
    StoredType{9204, "TArchiver"},
    StoredType{9205, "TBs2Archiver"},
    StoredType{9206, "TBsaArchiver"},
    StoredType{9207, "TCabArchiver"},
    StoredType{9208, "TChzArchiver"},
    StoredType{9209, "THaArchiver"},
    StoredType{9210, "THapArchiver"},
    StoredType{9211, "THpkArchiver"},
    StoredType{9212, "THypArchiver"},
    StoredType{9213, "TLhaArchiver"},
    StoredType{9214, "TLimArchiver"},
    StoredType{9215, "TQrkArchiver"},
    StoredType{9216, "TRarArchiver"},
    StoredType{9217, "TSqzArchiver"},
    StoredType{9218, "TTarArchiver"},
    StoredType{9219, "TUc2Archiver"},
    StoredType{9220, "TUfaArchiver"},
    StoredType{9221, "TZipArchiver"},
    StoredType{9222, "TZooArchiver"},
    StoredType{9223, "TZxzArchiver"},
    StoredType{9224, "TIs3Archiver"},
    StoredType{9225, "TTgzArchiver"},
    StoredType{9300, "TCalculatorWindow"},
    StoredType{9301, "TCalcInputLine"},
    StoredType{9302, "TCalcResultView"},
    StoredType{10000, "THelpTopic"},
    StoredType{10001, "THelpIndex"},
    StoredType{14354, "TDriveLetterBar"},
    StoredType{15001, "TSystemSetupDialog"},
    StoredType{15002, "TDriveCheckBoxes"},
    StoredType{15004, "TDataScrollBar"},
    StoredType{15005, "TSaverSetupDialog"},
    StoredType{15006, "TSaverListBox"},
    StoredType{15007, "TCharTableEditor"},
    StoredType{15547, "TCdPlayerWindow"},
    StoredType{15548, "TCdTimeDisplay", Kept::Rebuilt},  // made again by the CD player window
    StoredType{15549, "TDbfWindow"},
    StoredType{15550, "TDbfView", Kept::Rebuilt},         // made again by the database window
    StoredType{15551, "TDbfInfoLine", Kept::Rebuilt},     // made again by the database window
    StoredType{15552, "TDbfScrollBar", Kept::Rebuilt},    // made again by the database window
    StoredType{15553, "TDbfFieldListBox", Kept::Absent},  // no class of this name
    StoredType{16336, "TSheetCorner", Kept::Rebuilt},     // made again by the sheet window
    StoredType{16337, "TDirTreeItems"},
    StoredType{16344, "TUnsortedStringCollection"},
    StoredType{17455, "THistoryStrings"},
    StoredType{17570, "TEditHistory"},
    StoredType{17571, "TViewHistory"},
    StoredType{20300, "TDesktopStateView"},
    StoredType{20301, "TLinkStatusView", Kept::Absent},  // no class of this name
    StoredType{20302, "TLinkDrive"},
    StoredType{20303, "TArcListing"},
    StoredType{27000, "TMonthView"},
    StoredType{27001, "TCalendarWindow"},
};

std::string Demangled(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 ? std::string(name.get()) : std::string(type.name());
}

TEST(StreamTypes, EveryStoredTypeIsRegisteredUnderItsNumber) {
    CallTools(&Tool::registerTypes);
    for (const auto& [objType, name, kept, className] : kStoredTypes) {
        const core::StreamRegistration* registration = core::FindRegistration(objType);
        if (kept != Kept::Stored) continue;
        if (!registration) {
            ADD_FAILURE() << objType << " " << name << " is not registered";
            continue;
        }
        const std::string registered = Demangled(*registration->type);
        if (registered.find('<') != std::string::npos) continue;
        const std::string_view last = std::string_view(registered).substr(registered.rfind(':') + 1);
        EXPECT_EQ(last, className.empty() ? name : className) << objType << " is registered as " << registered;
    }
}

}  // namespace
}  // namespace korvalith
