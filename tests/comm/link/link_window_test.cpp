/*
 * Checks the transfer rate text, which is done x 18 / ticks with the fraction cut: 18000 in 51
 * ticks is 324000 / 51 = 6352.9, shown as 6352. With nothing done the text is empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "comm/link/link_window.h"

namespace {

TEST(LinkWindow, TheRateShowsAfterTheFirstFiftyTicksAndNeverOverflows) {
    struct Case {
        std::uint64_t done, ticks;
        std::string shown;
    };
    for (const Case& c :
         {Case{18000, 50, ""}, Case{0, 500, ""}, Case{18000, 51, "CPS: 6352"}, Case{18000, 100, "CPS: 3240"},
          // done x 18 passes 32 bits, and 64
          Case{200'000'000, 1092, "CPS: 3296703"}, Case{std::uint64_t{1} << 62, 100, "CPS: 830103483316929822"}}) {
        EXPECT_EQ(comm::LinkCpsText(c.done, c.ticks), c.shown) << c.done << " in " << c.ticks;
    }
}

}  // namespace
