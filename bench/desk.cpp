#include <stdexcept>
#include <string>

#include "bench/harness/case.h"
#include "core/streams/bytes.h"
#include "desk/dbf/dbf_table.h"
#include "desk/sheet/sheet.h"
#include "tests/support/host/temp_drive.h"

namespace bench {
namespace {

// The cells of column A from the third on each take the mean of the two above.
desk::Sheet MeanChain(int rows) {
    desk::Sheet sheet;
    for (int row = 0; row < rows; ++row) {
        const std::string text = row < 2 ? "1" : "=(A" + std::to_string(row - 1) + "+A" + std::to_string(row) + ")/2";
        if (!sheet.Enter({0, row}, text).accepted) throw std::runtime_error("A formula of the chain was refused");
    }
    return sheet;
}

double SecondsToChangeTheFirstCell(int rows) {
    desk::Sheet sheet = MeanChain(rows);
    return BestOf(5, [&] {
        return Seconds([&] {
            if (!sheet.Enter({0, 0}, "3").problems.empty()) throw std::runtime_error("The chain reported a problem");
            if (sheet.list.FindCell({0, rows - 1})->value.Value() <= 1) throw std::runtime_error("No new value");
            sheet.Enter({0, 0}, "1");
        });
    });
}

// A sheet has 4096 rows, so the chain of ten times the rows is set against one of a tenth.
Figures RecalculateAChain(test::Sandbox&) {
    return {SecondsToChangeTheFirstCell(4000), SecondsToChangeTheFirstCell(400)};
}

const Case kRecalculate{"desk/change the head of a 4000-row chain", "a 400-row chain", 15, RecalculateAChain};

// A table of one numeric field, with its header and its records.
std::string MakeTable(std::int64_t records) {
    constexpr int kFieldLength = 9;
    std::string table(32, '\0');
    table[0] = 3;
    core::PutLittleEndian<std::int32_t>(core::AsWritableBytes(table), 4, static_cast<std::int32_t>(records));
    core::PutLittleEndian<std::uint16_t>(core::AsWritableBytes(table), 8, 65);
    core::PutLittleEndian<std::uint16_t>(core::AsWritableBytes(table), 10, kFieldLength + 1);
    std::string field(32, '\0');
    field.replace(0, 6, "NUMBER");
    field[11] = 'N';
    field[16] = kFieldLength;
    table += field + '\x0D';
    table.reserve(table.size() + records * (kFieldLength + 1) + 1);
    for (std::int64_t record = 0; record < records; ++record) {
        const std::string number = std::to_string(record);
        table += ' ' + std::string(kFieldLength - number.size(), ' ') + number;
    }
    return table + '\x1A';
}

double SecondsToOpen(const std::string& path, std::int64_t records) {
    return BestOf(5, [&] {
        return Seconds([&] {
            for (int i = 0; i < 100; ++i) {
                auto table = desk::TDbfTable::Open(path);
                if (!table || table->recordCount != records || table->GetRecord(records - 1).empty()) {
                    throw std::runtime_error("The table did not open whole");
                }
            }
        });
    });
}

// The tables lie on a drive of their own, which stands in for C: while they are opened.
Figures OpenATable(test::Sandbox&) {
    const test::TempDrive drive;
    drive.Write("large.dbf", MakeTable(1'000'000));
    drive.Write("small.dbf", MakeTable(10));
    return {SecondsToOpen("C:\\large.dbf", 1'000'000), SecondsToOpen("C:\\small.dbf", 10)};
}

const Case kOpenTable{"desk/open a table of a million records", "a table of ten", 2, OpenATable};

}  // namespace
}  // namespace bench
