#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panels/records/file_rec_list.h"
#include "tests/support/app/app_test.h"

namespace test {

// The fixture of the panels' tests: an `AppTest` with the drives' stream types, no cached trees and an empty
// temporary list.
class PanelsTest : public AppTest {
public:
    // "C:\" joined with a path of the test drive, in the program's form.
    static std::string OnC(std::string_view path = {});
    // The long names of the records, in their order.
    static std::vector<std::string> NamesOf(const panels::TFileRecList& files);
    // Those of the selected records.
    static std::vector<std::string> SelectedNamesOf(const panels::TFileRecList& files);

protected:
    PanelsTest();
    ~PanelsTest() override;
};

}  // namespace test
