/*
 * Pins down the bytes that streams write, how they behave after an error, how objects are framed,
 * and the CRC-32. The tests work in memory: they write to a TMemoryStream and compare its bytes,
 * or fill one from hex text and read it. The FramedStream tests also need the registry, where a
 * number leads to the type that Get creates and a type to the number that Put writes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/objects/registry.h"
#include "core/objects/string_collections.h"
#include "core/streams/crc32.h"
#include "core/streams/memory_stream.h"
#include "host/flags.h"
#include "tests/support/core/hex_bytes.h"

namespace core {
namespace {

using test::HexBytes;

enum class Bit : std::uint16_t { High = 0x8000 };

struct TLink : TObject {
    TLink() = default;
    // Loading a link loads the one after it from within the constructor, so the calls nest as deep
    // as the chain is long. A stored null ends the chain.
    explicit TLink(TStream& stream) : next(stream.Get<TLink>()) {}
    void Store(TStream& stream) const override { stream.Put(next.get()); }

    std::unique_ptr<TLink> next;
};

struct TDeclining : TObject {
    // Null without a stream error is a legal answer: Get then returns null and the status stays
    // Ok.
    static std::unique_ptr<TDeclining> Load(TStream&) { return nullptr; }
};

class FramedStream : public testing::Test {
    // This runs before each test of the fixture. That does no harm, because registering the same
    // type under the same number again succeeds.
    void SetUp() override {
        RegisterCollections();
        RegisterType<TLink>(0xF001);
        RegisterType<TDeclining>(0xF002);
    }
};

TEST(Stream, EveryFieldHasItsExactBytes) {
    TMemoryStream stream;
    stream.Write<std::int16_t>(-2);
    stream.Write<std::uint32_t>(0x01020304);
    stream.Write(host::Flags<Bit>(Bit::High));
    stream.Write(true);
    stream.WriteRect({1, 2, 3, -1});
    stream.WriteStr("ab");
    stream.StrWrite("c");
    stream.WriteFixedStr("d", 3);
    stream.WritePaddedStr("e", 2);
    // Numbers are stored low byte first. The four strings differ in form: a length of one byte, a
    // length of two bytes, a length byte with zeros up to 3 characters, and no length but zeros up
    // to 2.
    ASSERT_EQ(stream.Bytes(), HexBytes("FEFF 04030201 0080 01  01000000 02000000 03000000 FFFFFFFF"
                                       "026162 010063 01640000 6500"));

    stream.Seek(0);
    EXPECT_EQ(stream.Read<std::int16_t>(), -2);
    EXPECT_EQ(stream.Read<std::uint32_t>(), 0x01020304U);
    EXPECT_TRUE(stream.Read<host::Flags<Bit>>().Has(Bit::High));
    EXPECT_TRUE(stream.Read<bool>());
    EXPECT_EQ(stream.ReadRect(), TRect(1, 2, 3, -1));
    EXPECT_EQ(stream.ReadStr(), "ab");
    EXPECT_EQ(stream.StrRead(), "c");
    EXPECT_EQ(stream.ReadFixedStr(3), "d");
    EXPECT_EQ(stream.ReadPaddedStr(2), "e");
    EXPECT_TRUE(stream.Ok() && stream.Eof());
}

TEST(Stream, WhatDoesNotFitIsRefusedAndNotCut) {
    // 256 and 65536 are the first lengths that no longer fit in a length of one byte and of two.
    // Not even the length may reach the stream.
    const std::vector<void (*)(TStream&)> writers{
        [](TStream& s) { s.WriteStr(std::string(256, 'x')); }, [](TStream& s) { s.StrWrite(std::string(65536, 'x')); },
        [](TStream& s) { s.WriteFixedStr("abc", 2); },         [](TStream& s) { s.WritePaddedStr("abc", 2); },
        [](TStream& s) { s.WriteChecked<std::uint16_t>(-1); },
    };
    for (const auto write : writers) {
        TMemoryStream stream;
        write(stream);
        EXPECT_EQ(stream.Status(), StreamStatus::WriteError);
        EXPECT_TRUE(stream.Bytes().empty());
    }
}

TEST(Stream, StandsStillAfterAFailureUntilReset) {
    TMemoryStream stream(HexBytes("010203"));
    std::array<std::uint8_t, 4> buffer{9, 9, 9, 9};
    stream.Read(buffer);
    EXPECT_EQ(stream.Status(), StreamStatus::ReadError);
    // The three bytes that were there are not handed over either: a failed read leaves the whole
    // buffer zero.
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{}));
    stream.Write<std::uint8_t>(7);
    EXPECT_EQ(stream.GetPos(), -1);
    EXPECT_TRUE(stream.Eof());

    stream.Reset();
    EXPECT_EQ(stream.Read<std::uint8_t>(), 1);
    stream.Truncate();
    EXPECT_EQ(stream.Bytes(), HexBytes("01"));
    stream.Seek(-5);
    EXPECT_EQ(stream.GetPos(), 0);
    stream.Seek(2);
    EXPECT_EQ(stream.Status(), StreamStatus::SeekError);
}

TEST(Stream, ShortCopyFailsAndInventsNoBytes) {
    TMemoryStream source(std::vector<std::uint8_t>(100'000, 7));
    TMemoryStream target;
    EXPECT_FALSE(target.CopyFrom(source, 100'001));
    EXPECT_EQ(source.Status(), StreamStatus::ReadError);
    // The target holds the 100,000 bytes that existed and no zero in place of the missing one,
    // although a failed read clears its buffer.
    EXPECT_EQ(target.Bytes(), source.Bytes());
}

TEST_F(FramedStream, GetTellsWhyThereIsNoObject) {
    struct Case {
        const char* bytes;
        StreamStatus status;
        int info;
    };
    for (const auto& [bytes, status, info] : {
             // The numbers too have their low byte first, so 77F7 comes back as 0xF777 and 3200 as
             // 50. Number 0 is a null object. In the fifth case the inner null is fine, but the
             // outer TLink closes with 5E00 instead of 5D00, so the error carries the outer
             // number, 0xF001.
             Case{"1B7C 0000", StreamStatus::Ok, 0},
             Case{"1B7C 02F0 5D00", StreamStatus::Ok, 0},
             Case{"1B7D 0700", StreamStatus::Failure, 7},
             Case{"1B7C 77F7 5D00", StreamStatus::GetError, 0xF777},
             Case{"1B7C 01F0 1B7C 0000 5E00", StreamStatus::GetError, 0xF001},
             Case{"1B7C 3200 00000000 00000000 00000000 5D00", StreamStatus::GetError, 50},
         }) {
        TMemoryStream stream(HexBytes(bytes));
        EXPECT_EQ(stream.Get<TLink>(), nullptr) << bytes;
        EXPECT_EQ(stream.Status(), status) << bytes;
        EXPECT_EQ(stream.ErrorInfo(), info) << bytes;
    }
}

TEST_F(FramedStream, EndlessNestingIsAnErrorAndNotACrash) {
    TMemoryStream stream;
    // Written low byte first, this value is 1B7C 01F0, the head of a TLink record. A million of
    // them open one inside the other and none is closed, so Get has to stop by itself before the
    // call stack runs out.
    for (int depth = 0; depth < 1'000'000; ++depth) stream.Write<std::uint32_t>(0xF0017C1B);
    stream.Seek(0);
    EXPECT_EQ(stream.Get(), nullptr);
    EXPECT_EQ(stream.Status(), StreamStatus::GetError);
}

TEST_F(FramedStream, SubtypeOfARegisteredTypeIsNotStoredAsItsParent) {
    struct TSublink : TLink {};
    TMemoryStream stream;
    // The lookup must go by the object's exact type; stored under TLink's number, it would come
    // back as a plain TLink.
    stream.Put(TSublink());
    EXPECT_EQ(stream.Status(), StreamStatus::PutError);
    EXPECT_TRUE(stream.Bytes().empty());
}

TEST_F(FramedStream, FirstRegistrationOfANumberStays) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(RegisterType<TLink>(0xF001));
    EXPECT_FALSE(RegisterType<TDeclining>(0xF001));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RegisterError, ObjType=61441\n");
    EXPECT_EQ(*FindRegistration(0xF001)->type, typeid(TLink));
}

TEST(Crc32, GivesThePublishedCheckValueInAnyPieces) {
    // UpdateCrc32 returns the running value without the final inversion, which is why it can be
    // passed on to the next piece and the caller applies ~ once at the end.
    EXPECT_EQ(~UpdateCrc32(UpdateCrc32(kCrc32Start, AsBytes("1234")), AsBytes("56789")), 0xCBF43926U);
    // From a start of 0, one byte yields its entry of the table.
    EXPECT_EQ(UpdateCrc32(0, test::HexBytes("01")), 0x77073096U);
    EXPECT_EQ(UpdateCrc32(0, test::HexBytes("FF")), 0x2D02EF8DU);
    EXPECT_EQ(UpdateCrc32(0x12345678, {}), 0x12345678U);
    // Long runs go eight bytes at a time; any cut, and any start, gives the same value as one byte at a time.
    EXPECT_EQ(~UpdateCrc32(kCrc32Start, AsBytes("The quick brown fox jumps over the lazy dog")), 0x414FA339U);
    std::vector<std::uint8_t> bytes(1000);
    // i * 7 alone would repeat every 256 bytes; i / 256 shifts each run, so bytes 0 and 256 are 0
    // and 1.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    std::uint32_t byteByByte = kCrc32Start;
    for (std::uint8_t b : bytes) byteByByte = UpdateCrc32(byteByByte, std::span(&b, 1));
    // The cuts give an empty first piece, pieces shorter than eight bytes, exactly eight, and
    // eight with a rest.
    for (std::size_t cut : {0, 3, 8, 13, 999}) {
        const std::span<const std::uint8_t> all(bytes);
        EXPECT_EQ(UpdateCrc32(UpdateCrc32(kCrc32Start, all.first(cut)), all.subspan(cut)), byteByByte) << cut;
    }
}

}  // namespace
}  // namespace core
