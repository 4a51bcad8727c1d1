#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The program's own directories, as DOS paths that end in "\". They are set at the start.
struct ProgramDirectories {
    std::string start;    // settings, histories and the other files that last
    std::string swap;     // the swap file, scripts and unique files
    std::string temp;     // files unpacked for a look
    std::string program;  // the files that come with the program, which are only read
};
ProgramDirectories& Directories();

// The file panels, as the layers below them see them.
class PanelDirectories {
public:
    virtual ~PanelDirectories() = default;

    // The directory of the active panel, if there is one.
    virtual std::optional<std::string> ActiveDir() = 0;
    // Has everything that shows the directory, its drive or its tree read it again.
    virtual void DirChanged(const std::string& dir) = 0;
};

// Null for none, as it is at first.
void SetPanelDirectories(PanelDirectories* panels);

// The active panel's directory, else the current one.
std::string GetActiveDir();
// Announces a change in the directory that holds `path`.
void NotifyDirChanged(std::string_view path);

}  // namespace core
