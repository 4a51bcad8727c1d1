#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/harness/case.h"
#include "core/streams/file_stream.h"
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

const Case kStreamFields{"core/buffered stream, 4M fields of 32 bits written and read", "stdio fwrite and fread", 1.5,
                         StreamSmallFields};

}  // namespace
}  // namespace bench
