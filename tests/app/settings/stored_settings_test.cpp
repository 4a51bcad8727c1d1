#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/config_records.h"
#include "app/settings/config_state.h"
#include "app/settings/configuration.h"
#include "app/settings/ini_settings.h"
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

// The copy of QV.INI's settings is taken in behind its stamp, as at a start.
void Decode(const ConfigRecord& record, const std::vector<std::uint8_t>& bytes) {
    core::TSpanStream stream(bytes);
    RecordFields fields(stream, RecordFields::Direction::Read);
    record.fields(fields);
    if (!GetConfigState().settingsBlock.empty()) LoadIniCached();
}

// Changes one field of the record as a dialog would, and answers what the record holds then; empty when no byte can be
// changed so that it sticks. The search starts in the middle, so that a record that begins with a stamp, as the copy of
// QV.INI does, has a setting changed.
std::vector<std::uint8_t> ChangeSomething(const ConfigRecord& record) {
    const std::vector<std::uint8_t> before = Encoded(record);
    for (std::size_t step = 0; step < before.size(); ++step) {
        const std::size_t at = (before.size() / 2 + step) % before.size();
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

    // As the program does when it starts: the configuration, then QV.INI or the configuration's copy of it.
    static void Start() {
        Restart();
        LoadConfig();
        if (LoadIniCached()) MarkConfigChanged();
    }

    // The first start writes QV.INI. One written within the last two seconds is read again, so it is made older, as
    // a later start finds it.
    void FirstStart() const {
        LayDefaultFile("QV.INI");
        Start();
        const std::string ini = home.HostPath("start/QV.INI");
        std::filesystem::last_write_time(ini, std::filesystem::last_write_time(ini) - std::chrono::hours(1));
        ReloadIni();
        SaveConfig();
    }
};

TEST_F(StoredSettingsTest, EveryChangedSettingIsThereAfterQuitAndANewStart) {
    FirstStart();
    int walked = 0;
    for (const ConfigRecord& record : ConfigRecords()) {
        if (record.present && !record.present()) continue;
        Start();
        ASSERT_FALSE(ConfigChanged()) << record.tag;

        const std::vector<std::uint8_t> changed = ChangeSomething(record);
        EXPECT_FALSE(changed.empty()) << "record " << record.tag << " holds no setting that can be changed";
        if (changed.empty()) continue;
        ++walked;
        Quit();
        Start();
        EXPECT_EQ(Encoded(record), changed) << "record " << record.tag;
    }
    EXPECT_GT(walked, 0);
}

}  // namespace
}  // namespace app
