#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/dialogs/dialog.h"
#include "tui/history/history_list.h"

namespace tui {

struct FileListing;
class TDirFileList;
class TFileInputLine;
class TFileList;

enum class FileDialogOption : std::uint16_t {
    OkButton = 0x001,       // Cmd::FileOpen
    OpenButton = 0x002,     // Cmd::FileOpen
    ReplaceButton = 0x004,  // Cmd::FileReplace
    ClearButton = 0x008,    // Cmd::FileClear
    HelpButton = 0x010,
    NoLoadDir = 0x100,  // the directory is not read until the dialog gets its data
};
using FileDialogOptions = host::Flags<FileDialogOption>;

inline constexpr FileDialogOptions kOpenFileButtons{FileDialogOption::OpenButton, FileDialogOption::HelpButton};
inline constexpr FileDialogOptions kSaveFileButtons{FileDialogOption::OkButton, FileDialogOption::HelpButton};

// Asks for a file, which need not exist, and gives its full name; empty when the user cancels. The mask may begin with
// a directory, and an empty one means all files.
std::string ExecFileDialog(std::string_view mask, std::string title, std::string inputLabel, FileDialogOptions options,
                           HistoryId historyId);

// The dialog behind that. It ends with the command of its button, also after a double click. Its data is the name.
class TFileDialog : public TDialog {
public:
    TFileDialog(std::string_view mask, std::string dialogTitle, std::string inputLabel, FileDialogOptions dialogOptions,
                HistoryId historyId);
    explicit TFileDialog(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    // The full name that the line stands for.
    std::string GetFileName() const;
    const std::string& Directory() const { return directory_; }
    const std::string& WildCard() const { return wildCard_; }

    int DataSize() const override { return 1; }
    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;
    void HandleEvent(TEvent& event) override;
    bool Valid(CommandId command) override;

private:
    void InsertButtons(FileDialogOptions dialogOptions);
    void SetMask(std::string_view mask);
    void ReadDirectory();
    void ShowListing(FileListing listing);
    bool ChangeDirectory(const std::string& directory, const std::string& mask);
    void AnnounceNewLists();
    bool Refuse(TextId reason);

    TFileInputLine* fileNameLine_ = nullptr;
    TFileList* fileList_ = nullptr;
    TDirFileList* dirList_ = nullptr;
    std::string wildCard_;
    std::string directory_;
};

}  // namespace tui
