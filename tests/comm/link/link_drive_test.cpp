#include <gtest/gtest.h>

#include <string>

#include "comm/link/link_drive.h"
#include "tui/text/hot_text.h"

using namespace comm;

namespace {

// The text that a line of the information panel shows, without its colour marks.
std::string Shown(const std::string& line) {
    std::string shown;
    tui::ForEachShownChar(line, [&](char c, bool) { shown += c; });
    return shown;
}

// The other computer names its drive as it likes; a tilde there is a letter, as in an 8.3 name.
TEST(LinkDrive, TheInformationShowsThePeersVolumeLabelAsItIs) {
    for (const std::string label : {"WORK", "BACKUP~1", "~A~B", ""}) {
        SCOPED_TRACE(label);
        const panels::TInfoLines lines =
            LinkInfoLines("D:\\games", "LINK:D:\\games", {.label = label, .sizeKB = 2, .freeKB = 1});
        EXPECT_EQ(Shown(lines.volumeLabel), "D: " + label);
        EXPECT_EQ(lines.path, "LINK:D:\\games");
    }
}

}  // namespace
