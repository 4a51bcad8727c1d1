#pragma once

#include <string>

#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace desk {

// Has an independent program write people.dbf and its memo file, in the dialect "db3" or "fp".
inline void MakeSampleTable(const test::TempDrive& drive, const std::string& dialect) {
    test::RunPython(R"(
import dbf, datetime
table = dbf.Table('people', 'name C(10); balance N(18,2); born D; member L; note M', dbf_type=')" +
                        dialect + R"(')
with table:
    table.append(('Ann', 12.5, datetime.date(1990, 5, 17), True, 'A note on Ann'))
    table.append(('Bob', -3, datetime.date(1985, 1, 2), False, ''))
    table.append(('Carol', 0, None, True, ''))
)",
                    drive.HostPath());
}

}  // namespace desk
