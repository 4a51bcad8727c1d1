// Tape catalogues in the real program: one is entered from a panel, and copying out of it writes a restore job.

#include <gtest/gtest.h>

#include "tests/support/archives/tape_catalogs.h"
#include "tests/support/e2e/tmux_session.h"

namespace test {
namespace {

TEST(TapeCatalogs, ACatalogueIsEnteredAndCopyingOutWritesARestoreJob) {
    TmuxSession qv{{100, 30}};
    const Bytes tdr = MakeTdr({{0, "           ", {{"README  TXT", 0x20, 1200, ""}}}, {1, "GAMES      ", {}}});
    qv.sandbox.Write("arvid/TAPE7.TDR", std::string(tdr.data.begin(), tdr.data.end()));
    qv.sandbox.MakeDirectory("restore");
    qv.Start({}, qv.sandbox.Path("restore")).WaitFor("C:\\restore").Type("cd C:\\arvid\n").WaitFor("C:\\arvid>");
    qv.Press("Down Enter").WaitFor("TDR:TAPE7\\").WaitFor("GAMES");
    qv.Press("Down Enter").WaitFor("TDR:TAPE7\\GAMES").Press("Ctrl+PgUp").WaitForGone("TDR:TAPE7\\GAMES");
    // Up on GAMES, down on the file. The other panel still shows C:\restore, where the copy goes.
    qv.Press("Down F5").WaitFor("C:\\restore").Press("Enter").WaitFor("written to the new file").Press("Enter");
    EXPECT_EQ(qv.sandbox.Read("arvid/TAPE7.RD"),
              "IDENT\r\n\r\nCOPY TP:\\README.TXT C:\\restore\\README.TXT /O/R/C/H\r\n");
    qv.Press("Home Enter").WaitFor("TAPE7   .TDR").WaitForGone("TDR:TAPE7\\");
}

}  // namespace
}  // namespace test
