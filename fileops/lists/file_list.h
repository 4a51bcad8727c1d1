#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panels/records/file_rec_list.h"

namespace fileops {

// A FidoNet node: zone:net/node.point.
struct FidoAddress {
    int zone = 0;
    int net = 0;
    int node = 0;
    int point = 0;

    bool operator==(const FidoAddress&) const = default;
};

// Parts that are left out keep those of `base`, the point excepted; a domain after "@" is ignored. None for text that
// is no address at all.
std::optional<FidoAddress> ParseFidoAddress(std::string_view text, const FidoAddress& base);

// Where a mailer looks for the files to send: "/" for hold (.hlo), "+" crash (.clo), "%" normal (.flo).
std::string FlowFileName(std::string_view outbound, const FidoAddress& own, const FidoAddress& to, char kind);

// The patterns of a field: parted by ";", with ";;" for a ";" inside one.
std::vector<std::string> SplitListTemplates(std::string_view field);

// A pattern made ready for one file: the name where it has none, and the path in front where one is wanted. "#"
// stands for the long name and "!" for the 8.3 one, as in user menus.
std::string PrepareListTemplate(std::string_view pattern, bool withPath, bool shortNames);

// Expands a prepared pattern for one file; none when it cannot.
using ListLineExpander = std::function<std::optional<std::string>(std::string_view pattern, const panels::TFileRec&)>;

struct FileListPlan {
    std::vector<std::string> templates;  // none for the name alone
    std::string listDir;                 // with its separator
    bool fullPaths = false;
    bool pathsOutside = false;  // paths for the files of other directories only
    bool shortNames = false;
};

// The lines of one file. None when its name holds a line break, which would add lines of its own to the list, or a
// flow file's command to send and erase any file.
std::optional<std::vector<std::string>> FileListLines(const FileListPlan& plan, const panels::TFileRec& rec,
                                                      const ListLineExpander& expand);

// Whether a list's names go in quoted for the shell: in a command file made from typed patterns. Other lists and flow
// files take them as they are, as the programs that read them expect.
bool ListQuotesNames(std::string_view listPath, std::string_view templates, bool flowFile);

// Expands patterns with the file's names, quoted for the shell or as they are.
ListLineExpander ListExpander(bool quoted);

}  // namespace fileops
