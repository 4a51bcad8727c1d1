#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "comm/transfer/protocol.h"

namespace comm {

namespace Zmodem {
inline constexpr std::uint8_t Pad = '*';
inline constexpr std::uint8_t Dle = 0x18;
inline constexpr std::uint8_t Bin16 = 'A';
inline constexpr std::uint8_t Hex = 'B';
inline constexpr std::uint8_t Bin32 = 'C';
inline constexpr std::uint8_t CrcE = 'h';
inline constexpr std::uint8_t CrcG = 'i';
inline constexpr std::uint8_t CrcQ = 'j';
inline constexpr std::uint8_t CrcW = 'k';
inline constexpr std::uint8_t Rub0 = 'l';
inline constexpr std::uint8_t Rub1 = 'm';
inline constexpr std::uint8_t Xon = 0x11;
inline constexpr std::uint8_t Xoff = 0x13;

enum class Header : std::uint8_t {
    RQInit = 0,
    RInit = 1,
    SInit = 2,
    Ack = 3,
    File = 4,
    Skip = 5,
    Nak = 6,
    Abort = 7,
    Fin = 8,
    RPos = 9,
    Data = 10,
    Eof = 11,
    FErr = 12,
    Crc = 13,
    Challenge = 14,
    Compl = 15,
    Can = 16,
    FreeCnt = 17,
    Command = 18,
};

// The receiver's capabilities in ZF0 of ZRINIT.
inline constexpr std::uint8_t CanFullDuplex = 0x01;
inline constexpr std::uint8_t CanOverlapIo = 0x02;
inline constexpr std::uint8_t CanBreak = 0x04;
inline constexpr std::uint8_t CanCrc32 = 0x20;
inline constexpr std::uint8_t EscapeAll = 0x40;
// ZF0 of ZFILE that asks to resume an interrupted file.
inline constexpr std::uint8_t Resume = 3;
// ZF1 of ZFILE: skip a file that the receiver does not have.
inline constexpr std::uint8_t SkipIfAbsent = 0x80;
}  // namespace Zmodem

// Where an incremental reader stands.
enum class FrameRead : std::uint8_t { Incomplete, Complete, Damaged, Cancelled, TooLong };

// The Zmodem frame layer: hex and binary headers, escaped data subpackets with their frame ends and checks, and the
// readers that assemble headers and subpackets from whatever the port has, without waiting.
class TZmodemFrames : public TProtocol {
protected:
    TZmodemFrames(TPort& port, std::uint16_t options, std::size_t frameSize);

    void SendHexHeader(Zmodem::Header type);
    void SendBinHeader(Zmodem::Header type);
    // Escapes `data` into the encode buffer with its check, ready to go with `frameEnd`.
    void EncodeSubpacket(std::span<const std::uint8_t> data, std::uint8_t frameEnd);
    void SendSubpacket();
    std::size_t EncodedLength() const { return encoded_.size(); }
    void SendAttention();
    void Cancel() override;

    FrameRead ReceiveHeaderStep();
    // Reads one subpacket into `frame_`; `frameEnd_` holds its end once complete.
    FrameRead ReceiveDataStep();
    void ResetHeaderHunt() { headerState_ = 0; }
    void ResetDataRead() {
        rxCount_ = 0;
        inTrailer_ = false;
        zdlePending_ = false;
    }

    void SetTxPosition(std::uint32_t value);
    std::uint32_t RxPosition() const;

    bool useCrc32_ = true;
    bool escapeControls_ = false;
    std::string attention_;
    Zmodem::Header lastHeaderType_ = Zmodem::Header::RQInit;
    std::array<std::uint8_t, 4> rxHeader_{};
    Zmodem::Header rxType_ = Zmodem::Header::RQInit;
    std::array<std::uint8_t, 4> txHeader_{};
    std::uint32_t rxPos_ = 0;
    bool headerIsHex_ = false;
    std::vector<std::uint8_t> frame_;
    std::size_t rxCount_ = 0;
    std::uint8_t frameEnd_ = 0;
    std::uint8_t canCount_ = 0;

private:
    bool MustEscape(std::uint8_t c, std::uint8_t last) const;
    void Escape(std::uint8_t c, std::vector<std::uint8_t>& into);
    // Escapes `bytes` into `out`, which has room for twice as many, and gives the end.
    std::uint8_t* EscapeInto(std::span<const std::uint8_t> bytes, std::uint8_t* out);
    // Copies the plain data bytes that wait, up to the first that needs a look of its own, into the subpacket.
    void TakePlainRun();
    void SendEscaped(std::span<const std::uint8_t> bytes);
    // One character of a binary header or subpacket: false when none is there yet, or it was flow control.
    enum class ZdleChar : std::uint8_t { None, Byte, FrameEnd, Cancelled };
    ZdleChar GetZdleChar(std::uint8_t& c);
    void StartCheck(bool crc32);
    void AddToCheck(std::uint8_t b);
    bool CheckIsRight() const;

    bool crc32Active_ = false;
    std::uint32_t check_ = 0;
    std::uint8_t headerState_ = 0;
    std::uint8_t hexHigh_ = 0;
    bool hexHalfPending_ = false;
    bool zdlePending_ = false;
    std::uint8_t headerIndex_ = 0;
    std::array<std::uint8_t, 9> headerBytes_{};
    bool inTrailer_ = false;
    std::uint8_t trailerCount_ = 0;
    std::array<std::uint8_t, 4> trailerBytes_{};
    std::uint8_t lastCharSent_ = 0;
    std::vector<std::uint8_t> encoded_;
};

}  // namespace comm
