#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "archives/archiver.h"
#include "core/objects/registry.h"

namespace archives {

// Everything that makes one format: its number, sign and stream type, its archiver's defaults, the test that
// recognises it, and the descriptor that reads it. Each format's file defines one.
struct FormatSpec {
    ArchiverId id;
    std::string_view sign;
    std::uint16_t objType;
    const ArchiverDefaults& defaults;
    // Reads from `scan.start`, which it may move on to where the reader begins, and seeks the stream there.
    bool (*detect)(ArcScan& scan);
    std::unique_ptr<TArchiver> (*make)(const core::TIniFile& ini);
    bool (*registerType)();
};

// The descriptor type of a format, with the two constructors that every one has. `Reader` reads its directory, and
// keeps what it needs from one entry to the next.
template <class Reader, const FormatSpec& kFormat>
class TFormatArchiver : public TArchiver {
public:
    explicit TFormatArchiver(const core::TIniFile& ini) : TArchiver(kFormat, ini) {}
    explicit TFormatArchiver(core::TStream& stream) : TArchiver(kFormat, stream) {}

    ArcStatus GetFile(ArcScan& scan) override { return reader_.GetFile(scan, *this); }

    static std::unique_ptr<TArchiver> Make(const core::TIniFile& ini) { return std::make_unique<TFormatArchiver>(ini); }
    static bool Register() { return core::RegisterType<TFormatArchiver>(kFormat.objType); }

private:
    Reader reader_;
};

extern const FormatSpec kAceFormat;
extern const FormatSpec kAinFormat;
extern const FormatSpec kArcFormat;
extern const FormatSpec kArjFormat;
extern const FormatSpec kBs2Format;
extern const FormatSpec kBsaFormat;
extern const FormatSpec kCabFormat;
extern const FormatSpec kChzFormat;
extern const FormatSpec kHaFormat;
extern const FormatSpec kHapFormat;
extern const FormatSpec kHpkFormat;
extern const FormatSpec kHypFormat;
extern const FormatSpec kIs3Format;
extern const FormatSpec kLhaFormat;
extern const FormatSpec kLimFormat;
extern const FormatSpec kQrkFormat;
extern const FormatSpec kRarFormat;
extern const FormatSpec kSqzFormat;
extern const FormatSpec kTarFormat;
extern const FormatSpec kTgzFormat;
extern const FormatSpec kUc2Format;
extern const FormatSpec kUfaFormat;
extern const FormatSpec kZipFormat;
extern const FormatSpec kZooFormat;
extern const FormatSpec kZxzFormat;

}  // namespace archives
