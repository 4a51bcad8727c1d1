#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/config_records.h"
#include "app/settings/configuration.h"
#include "core/streams/memory_stream.h"
#include "tests/support/app/app_test.h"

// Whatever a dialog changes in a stored setting is there again after quitting and starting anew, whether or not the
// dialog said that it changed something. The walk goes over every record of the configuration file, which holds the
// copy of QV.INI's settings too, so that a record added later is walked as well.

namespace app {
namespace {

std::vector<std::uint8_t> Encoded(const ConfigRecord& record) {
    core::TMemoryStream stream;
    RecordFields fields(stream, RecordFields::Direction::Write);
    record.fields(fields);
    return stream.Bytes();
}

void Decode(const ConfigRecord& record, const std::vector<std::uint8_t>& bytes) {
    core::TSpanStream stream(bytes);
    RecordFields fields(stream, RecordFields::Direction::Read);
    record.fields(fields);
}

// Changes one field of the record as a dialog would, and answers what the record holds then; empty when no byte can be
// changed so that it sticks.
std::vector<std::uint8_t> ChangeSomething(const ConfigRecord& record) {
    const std::vector<std::uint8_t> before = Encoded(record);
    for (std::size_t at = 0; at < before.size(); ++at) {
        for (const std::uint8_t bit : {0x01, 0x02, 0x80}) {
            std::vector<std::uint8_t> changed = before;
            changed[at] ^= bit;
            Decode(record, changed);
            if (std::vector<std::uint8_t> after = Encoded(record); after != before) return after;
            Decode(record, before);
        }
    }
    return {};
}

class StoredSettingsTest : public test::AppTest {
protected:
    // As the program does when it ends.
    static void Quit() {
        if (ConfigChanged()) SaveConfig();
    }
};

TEST_F(StoredSettingsTest, EveryChangedSettingIsThereAfterQuitAndANewStart) {
    int walked = 0;
    for (const ConfigRecord& record : ConfigRecords()) {
        if (record.present && !record.present()) continue;
        Restart();
        LoadConfig();
        SaveConfig();
        Restart();
        LoadConfig();
        ASSERT_FALSE(ConfigChanged()) << record.tag;

        const std::vector<std::uint8_t> changed = ChangeSomething(record);
        if (changed.empty()) continue;
        ++walked;
        Quit();
        Restart();
        LoadConfig();
        EXPECT_EQ(Encoded(record), changed) << "record " << record.tag;
    }
    EXPECT_GE(walked, std::ssize(ConfigRecords()) - 2);
}

}  // namespace
}  // namespace app
