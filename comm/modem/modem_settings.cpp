#include "comm/modem/modem_settings.h"

#include <array>
#include <string_view>

#include "app/directories.h"
#include "core/files/files.h"
#include "core/streams/bytes.h"
#include "core/streams/file_stream.h"
#include "host/serial/serial_line.h"
#include "resources/comm/modem.h"
#include "tui/program/message_box.h"

namespace comm {
namespace {

// QV.MDM: this header without a length byte, the 551 bytes of the settings, and optionally the 10 of the line.
constexpr std::string_view kHeader = "QV ComSetup\x1A\x01";
constexpr std::size_t kRecordSize = 551;
constexpr std::size_t kLineSize = 10;
constexpr std::size_t kReadBuffer = 1024;
constexpr std::array<std::uint32_t, ModemSettings::kSpeeds> kSpeedTable{3, 12, 24, 48, 96, 144, 192, 384, 576, 1152};

// One string field of the record: a length byte and room for `max` characters.
struct StringField {
    std::string ModemSettings::*member;
    std::size_t max;
};

// In the order of the record, from offset 6; the last field loses its final byte in the stored form.
constexpr std::array kStringFields{
    StringField{&ModemSettings::irqText, 2},
    StringField{&ModemSettings::baseText, 3},
    StringField{&ModemSettings::initString, 80},
    StringField{&ModemSettings::hangUpString1, 20},
    StringField{&ModemSettings::hangUpString2, 20},
    StringField{&ModemSettings::dialPrefix, 20},
    StringField{&ModemSettings::dialSuffix, 20},
    StringField{&ModemSettings::downloadDir, 255},
    StringField{&ModemSettings::redialPause, 5},
    StringField{&ModemSettings::okResponse, 15},
    StringField{&ModemSettings::connectResponse, 15},
    StringField{&ModemSettings::busyResponse, 15},
    StringField{&ModemSettings::noCarrierResponse, 15},
    StringField{&ModemSettings::noDialtoneResponse, 15},
    StringField{&ModemSettings::noAnswerResponse, 15},
    StringField{&ModemSettings::voiceResponse, 15},
};

struct Loaded {
    ModemSettings settings;
    LineSettings line;
    bool tried = false;
};

Loaded& State() {
    static Loaded state;
    return state;
}

std::string SetupFile() { return core::MatchCase(app::StartDirectory() + "QV.MDM"); }

// A string at an offset of the record, or nothing when its length byte says more than its room (or the record) holds.
std::optional<std::string> StringAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t max) {
    const std::size_t length = record[offset];
    if (length > max || offset + 1 + length > record.size()) return std::nullopt;
    return std::string(core::AsText(record.subspan(offset + 1, length)));
}

}  // namespace

std::uint32_t ModemSettings::Speed() const {
    return kSpeedTable[speedIndex < kSpeedTable.size() ? speedIndex : 6] * 100;
}

ModemSettings& GetModemSettings() { return State().settings; }
LineSettings& GetLineSettings() { return State().line; }

bool ReadModemSetup(core::TStream& stream, ModemSettings& settings, LineSettings& line) {
    std::array<std::uint8_t, kHeader.size()> header{};
    stream.Read(header);
    if (!stream.Ok() || core::AsText(header) != kHeader) return false;
    std::array<std::uint8_t, kRecordSize> record{};
    stream.Read(record);
    if (!stream.Ok()) return false;

    // Every stored index and length is checked: a damaged file changes nothing.
    ModemSettings read;
    read.portNumber = core::GetLittleEndian<std::uint16_t>(record, 0);
    read.speedIndex = core::GetLittleEndian<std::uint16_t>(record, 2);
    const auto kind = core::GetLittleEndian<std::uint16_t>(record, 4);
    if (read.portNumber >= ModemSettings::kPorts || read.speedIndex >= ModemSettings::kSpeeds || kind > 3) return false;
    read.portKind = static_cast<PortKind>(kind);
    std::size_t offset = 6;
    for (const StringField& field : kStringFields) {
        const auto text = StringAt(record, offset, field.max);
        if (!text) return false;
        read.*field.member = *text;
        offset += field.max + 1;
    }
    settings = read;

    if (stream.Remaining() < static_cast<std::int64_t>(kLineSize)) return true;
    std::array<std::uint8_t, kLineSize> words{};
    stream.Read(words);
    LineSettings readLine{
        .dataBitsIndex = core::GetLittleEndian<std::uint16_t>(words, 0),
        .stopBitsIndex = core::GetLittleEndian<std::uint16_t>(words, 2),
        .parity = static_cast<Parity>(core::GetLittleEndian<std::uint16_t>(words, 4)),
        .flowControl = core::GetLittleEndian<std::uint16_t>(words, 6),
        .flowOptions = core::GetLittleEndian<std::uint16_t>(words, 8),
    };
    if (stream.Ok() && readLine.dataBitsIndex <= 3 && readLine.stopBitsIndex <= 1 &&
        static_cast<std::uint16_t>(readLine.parity) <= 4)
        line = readLine;
    return true;
}

void WriteModemSetup(core::TStream& stream, const ModemSettings& settings, const LineSettings& line) {
    stream.WriteChars(kHeader);
    std::array<std::uint8_t, kRecordSize + 1> record{};
    core::PutLittleEndian<std::uint16_t>(record, 0, settings.portNumber);
    core::PutLittleEndian<std::uint16_t>(record, 2, settings.speedIndex);
    core::PutLittleEndian<std::uint16_t>(record, 4, static_cast<std::uint16_t>(settings.portKind));
    std::size_t offset = 6;
    for (const StringField& field : kStringFields) {
        const std::string& text = settings.*field.member;
        // The last byte of the record is not stored, so the last field holds one character less.
        const std::size_t room = offset + 1 + field.max > kRecordSize ? kRecordSize - offset - 1 : field.max;
        const std::size_t length = std::min(text.size(), room);
        record[offset] = static_cast<std::uint8_t>(length);
        std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
        offset += field.max + 1;
    }
    stream.Write(std::span(record).first(kRecordSize));
    for (std::uint16_t word : {line.dataBitsIndex, line.stopBitsIndex, static_cast<std::uint16_t>(line.parity),
                               line.flowControl, line.flowOptions})
        stream.Write<std::uint16_t>(word);
}

void LoadModemSetup() {
    Loaded& state = State();
    if (state.tried) return;
    state.tried = true;
    core::TBufStream stream(SetupFile(), core::StreamMode::Read, kReadBuffer);
    if (stream.Ok() && ReadModemSetup(stream, state.settings, state.line)) return;
    // Nothing chosen yet: when QVHOST.INI maps ports but not the usual one, the first that it maps is the one meant.
    if (host::ComPortMapped(state.settings.portNumber)) return;
    for (int com = 0; com < ModemSettings::kPorts; ++com) {
        if (!host::ComPortMapped(com)) continue;
        state.settings.portNumber = static_cast<std::uint16_t>(com);
        return;
    }
}

void ForgetModemSetup() { State() = {}; }

bool SaveModemSetup() {
    const std::string path = SetupFile();
    core::TBufStream stream(path, core::StreamMode::Replace);
    WriteModemSetup(stream, State().settings, State().line);
    if (stream.Close()) return true;
    tui::ShowError(Text::CannotSaveModemSetup, path);
    return false;
}

}  // namespace comm
