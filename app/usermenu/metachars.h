#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/usermenu/panel_files.h"
#include "host/process/shell_text.h"
#include "host/result.h"

// The metacharacters of user menus, command blocks, associations and file lists. "#" stands for the active panel's
// file and "&" for the other's; "!" and "$" are the same by their 8.3 names, where a drive has such.
//
//     #   name without extension    #:  root of the drive      #%A attributes   #%C packed size   #%D date
//     .#  extension with its dot    #\  directory and a "/"    #%R ratio        #%S size          #%T time
//     ##  a "#"                     #/  directory              #%Z description  #%F a new file for a filter's output
//
// A host path has no drive, so there "#\" is the whole directory, with or without "#:" before it. The text is read
// once: nothing that is put in is expanded again.

namespace app {

// The forms in which values go in as they are, without quoting.
enum class RawForm : std::uint8_t {
    Title,      // for a menu: DOS paths, and no "~" of a name marks a hot key
    Plain,      // the program's text, with the host's paths wherever other programs can reach the directory
    HostBytes,  // the same as it goes into a file for other programs: UTF-8, and names in their exact bytes
};

std::string ExpandMetachars(std::string_view text, const PanelFilesQuery& files, RawForm form);

// Appends the text to a shell command, each value escaped for the place where it lands. It fails when a directory is
// asked for that other programs cannot reach. The file that "#%F" makes is a temporary copy ("app/run/pending_open.h").
host::Status ExpandMetachars(host::ShellText& command, std::string_view text, const PanelFilesQuery& files,
                             std::string* filterName = nullptr);

}  // namespace app
