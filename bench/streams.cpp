#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/harness/case.h"
#include "core/objects/string_collections.h"
#include "core/streams/crc32.h"
#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"
#include "host/files/host_settings.h"

namespace bench {
namespace {

// Every stored form is read and written a field at a time, so the cost of one small field is what counts.
constexpr std::uint32_t kFields = 4 * 1024 * 1024;
constexpr int kRuns = 3;

void WriteAndReadFields() {
    {
        core::TBufStream stream("C:\\fields", core::StreamMode::Create);
        for (std::uint32_t i = 0; i < kFields; ++i) stream.Write<std::uint32_t>(i);
        if (!stream.Close()) throw std::runtime_error("The stream could not write its fields");
    }
    core::TBufStream stream("C:\\fields", core::StreamMode::Read);
    for (std::uint32_t i = 0; i < kFields; ++i) {
        if (stream.Read<std::uint32_t>() != i) throw std::runtime_error("The stream read another field");
    }
}

void WriteAndReadFieldsWithStdio(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("Cannot create " + path);
    for (std::uint32_t i = 0; i < kFields; ++i) std::fwrite(&i, sizeof i, 1, out);
    if (std::fclose(out) != 0) throw std::runtime_error("Cannot write " + path);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) throw std::runtime_error("Cannot open " + path);
    for (std::uint32_t i = 0; i < kFields; ++i) {
        std::uint32_t field = 0;
        if (std::fread(&field, sizeof field, 1, in) != 1 || field != i) throw std::runtime_error("stdio read amiss");
    }
    std::fclose(in);
}

Figures StreamSmallFields(test::Sandbox& sandbox) {
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    const double ours = BestOf(kRuns, [] { return Seconds(WriteAndReadFields); });
    const std::string path = sandbox.Path("reference");
    const double reference = BestOf(kRuns, [&] { return Seconds([&] { WriteAndReadFieldsWithStdio(path); }); });
    return {ours, reference};
}

// Paths of one stored list, in the order of a directory tree, as a desktop's temporary list holds them.
core::TStringCollection MakePaths(int count) {
    core::TStringCollection paths;
    for (int i = 0; i < count; ++i)
        paths.Items().push_back("C:\\data\\" + std::to_string(i % 97) + "\\" + std::to_string(i));
    paths.Sort();
    return paths;
}

double StoreAndLoadSeconds(int count) {
    const core::TStringCollection paths = MakePaths(count);
    return BestOf(kRuns, [&] {
        return Seconds([&] {
            core::TMemoryStream stream;
            stream.Put(paths);
            stream.Seek(0);
            const auto loaded = stream.Get<core::TStringCollection>();
            if (!loaded || loaded->Count() != count) throw std::runtime_error("The collection did not come back");
        });
    });
}

constexpr int kFewPaths = 100'000;
constexpr int kManyPaths = 10 * kFewPaths;

Figures StoreAndLoadManyPaths(test::Sandbox&) {
    core::RegisterCollections();
    return {StoreAndLoadSeconds(kManyPaths), StoreAndLoadSeconds(kFewPaths)};
}

// The serial link and Zmodem check every byte that they send and receive.
constexpr std::size_t kCheckedBytes = 64 * 1024 * 1024;

// The plain form of the same CRC: one table, one byte at a time.
std::uint32_t ByteAtATimeCrc32(std::uint32_t crc, const std::vector<std::uint8_t>& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < entries.size(); ++n) {
            std::uint32_t entry = n;
            for (int bit = 0; bit < 8; ++bit) entry = entry & 1 ? (entry >> 1) ^ 0xEDB88320 : entry >> 1;
            entries[n] = entry;
        }
        return entries;
    }();
    for (const std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc;
}

Figures CheckManyBytes(test::Sandbox&) {
    std::vector<std::uint8_t> bytes(kCheckedBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
    std::uint32_t ours = 0, reference = 0;
    const double ourSeconds =
        BestOf(kRuns, [&] { return Seconds([&] { ours = core::UpdateCrc32(core::kCrc32Start, bytes); }); });
    const double referenceSeconds =
        BestOf(kRuns, [&] { return Seconds([&] { reference = ByteAtATimeCrc32(core::kCrc32Start, bytes); }); });
    if (ours != reference) throw std::runtime_error("The two CRCs differ");
    return {ourSeconds, referenceSeconds};
}

const Case kStreamFields{"core/buffered stream, 4M fields of 32 bits written and read", "stdio fwrite and fread", 1.5,
                         StreamSmallFields};
// Ten times the items outgrow the caches and cost somewhat more than ten times as much; a step that grew with the
// count would make it a hundred.
const Case kCollection{"core/store and load a sorted collection of 1,000,000 paths", "the same for 100,000", 25,
                       StoreAndLoadManyPaths};
const Case kCrc32{"core/CRC-32 of 64 MB", "one table, a byte at a time", 0.5, CheckManyBytes};

}  // namespace
}  // namespace bench
