/*
 * Runs two packet links against each other over wires held in memory, with a tick clock that moves
 * only when a test steps it. Step gives both ends a turn and collects what arrived, and RunUntil
 * repeats it until a condition holds. The tests lose or damage frames through a hook on the wire,
 * or put hand-built frames straight on it, and then check that sound messages still arrive whole
 * and in order.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "comm/link/link_packets.h"
#include "comm/port/comm_timers.h"
#include "core/streams/crc32.h"
#include "tests/support/comm/wire_line.h"

using namespace comm;

namespace {

using test::Wire;
using test::WireLine;

// Side a reads from ba and writes to ab, and side b the other way round. The wires are declared
// before the lines and the lines before the links, so destruction takes the links down first.
struct Pair {
    Wire ab, ba;
    WireLine lineA{ba, ab}, lineB{ab, ba};
    std::unique_ptr<Link> a, b;
    std::vector<LinkMessage> gotA, gotB;
    std::int64_t ticks = 1000;

    Pair(bool namesA = true, bool namesB = true) {
        // The test clock is set before the links open, so that they start on the same count that
        // Step moves on.
        SetBiosTicksForTest(ticks);
        a = Link::Open(lineA, 40960, 4096, 2048, namesA);
        b = Link::Open(lineB, 40960, 4096, 2048, namesB);
    }
    ~Pair() { SetBiosTicksForTest(-1); }

    void Step() {
        a->IsConnected();
        b->IsConnected();
        while (auto m = a->Poll()) gotA.push_back(std::move(*m));
        while (auto m = b->Poll()) gotB.push_back(std::move(*m));
        // One step is one tick, so a wait inside the links costs steps and not real time.
        SetBiosTicksForTest(++ticks);
    }
    // The condition is asked before each step and once more after the last, so one that the final
    // step fulfils still counts.
    bool RunUntil(const std::function<bool()>& done, int steps = 5000) {
        for (int i = 0; i < steps; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool Connect() {
        return RunUntil([&] { return a->IsConnected() && b->IsConnected(); });
    }
};

// The seed tells messages apart, but the marker bytes overwrite the first seven, so payloads of up
// to seven bytes are alike for every seed: a size of 1 is just 'l'.
std::vector<std::uint8_t> Payload(std::size_t n, unsigned seed) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + seed + i / 251);
    // the marker and every escaped byte inside the data
    const std::string marker = "link\x10\x11\x13";
    for (std::size_t i = 0; i < marker.size() && i < n; ++i) v[i] = static_cast<std::uint8_t>(marker[i]);
    return v;
}

// Builds a frame by the wire format, for headers that no sound sender makes.
std::vector<std::uint8_t> Frame(std::uint8_t type, std::uint32_t message, std::uint16_t total, std::uint16_t length,
                                std::uint16_t offset, std::vector<std::uint8_t> data) {
    // The numbers go low byte first. The length field is taken as given and not from the data, so
    // a header can disagree with what follows it.
    std::vector<std::uint8_t> body{0,
                                   type,
                                   static_cast<std::uint8_t>(message),
                                   static_cast<std::uint8_t>(message >> 8),
                                   static_cast<std::uint8_t>(message >> 16),
                                   static_cast<std::uint8_t>(message >> 24),
                                   static_cast<std::uint8_t>(total),
                                   static_cast<std::uint8_t>(total >> 8),
                                   static_cast<std::uint8_t>(length),
                                   static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(offset),
                                   static_cast<std::uint8_t>(offset >> 8)};
    // Byte 0 is the sum of the other eleven, modulo 256. For type 1, message 0, total 10, length
    // 10 and offset 65530 that is 1 + 10 + 10 + 250 + 255 = 526, stored as 14.
    for (std::size_t i = 1; i < 12; ++i) body[0] = static_cast<std::uint8_t>(body[0] + body[i]);
    body.insert(body.end(), data.begin(), data.end());
    // The CRC covers the header, its sum included, and the data, all before escaping.
    const std::uint32_t crc = core::UpdateCrc32(0, body);
    std::vector<std::uint8_t> f{'l', 'i', 'n', 'k'};
    // Eight characters, highest four bits first, each from 0x40 to 0x4F, so none of them needs an
    // escape.
    for (int s = 28; s >= 0; s -= 4) f.push_back(static_cast<std::uint8_t>(0x40 + (crc >> s & 15)));
    for (std::uint8_t c : body) {
        // The marker's letters are escaped too, so "link" can't appear inside a body. 0x11 goes
        // out as 0x10 0x51, and 'l' (0x6C) as 0x10 0x2C.
        if (c == 0x10 || c == 0x11 || c == 0x13 || c == 'l' || c == 'i' || c == 'n' || c == 'k') {
            f.push_back(0x10);
            f.push_back(c ^ 0x40);
        } else {
            f.push_back(c);
        }
    }
    return f;
}

TEST(LinkPackets, LongNamesOnlyWhenBothSidesOfferThem) {
    struct Case {
        bool a, b, agreed;
    };
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        Pair p(c.a, c.b);
        ASSERT_TRUE(p.Connect());
        EXPECT_EQ(p.a->LongNames(), c.agreed);
        EXPECT_EQ(p.b->LongNames(), c.agreed);
    }
}

TEST(LinkPackets, MessagesArriveWholeAndInOrderBothWays) {
    Pair p;
    ASSERT_TRUE(p.Connect());
    // The sizes take in an empty message and both sides of the 2048 given to Open.
    const std::vector<std::size_t> sizes{0, 1, 130, 2048, 2049, 5000, 32000};
    std::size_t nextA = 0, nextB = 0;
    // The condition also does the sending: every step asks CanSend again and queues more as room
    // comes free.
    ASSERT_TRUE(p.RunUntil([&] {
        while (nextA < sizes.size() && p.a->CanSend(32768, 5)) p.a->Send(Payload(sizes[nextA], nextA), 1), ++nextA;
        while (nextB < sizes.size() && p.b->CanSend(32768, 5)) p.b->Send(Payload(sizes[nextB], nextB + 50), 5), ++nextB;
        return p.gotA.size() == sizes.size() && p.gotB.size() == sizes.size();
    }));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(p.gotB[i].type, 1);
        EXPECT_EQ(p.gotB[i].data, Payload(sizes[i], i)) << sizes[i];
        EXPECT_EQ(p.gotA[i].data, Payload(sizes[i], i + 50)) << sizes[i];
    }
}

TEST(LinkPackets, LostAndDamagedFramesAreSentAgain) {
    Pair p;
    ASSERT_TRUE(p.Connect());
    int writes = 0;
    // Set only after connecting, so the handshake passes untouched. Returning false loses the
    // write. Both directions share the counter, and a write that is a multiple of both 5 and 7,
    // such as the 35th, is lost and not damaged.
    p.ab.tamper = [&](std::vector<std::uint8_t>& v) {
        ++writes;
        if (writes % 5 == 0) return false;                 // lost
        if (writes % 7 == 0 && v.size() > 30) v[25] ^= 1;  // damaged
        return true;
    };
    p.ba.tamper = [&](std::vector<std::uint8_t>&) { return ++writes % 11 != 0; };
    std::vector<std::vector<std::uint8_t>> sent;
    for (unsigned i = 0; i < 40; ++i) sent.push_back(Payload(1000 + i * 97, i));
    std::size_t next = 0;
    ASSERT_TRUE(p.RunUntil(
        [&] {
            while (next < sent.size() && p.a->CanSend(32768, 5)) p.a->Send(sent[next++], 1);
            return p.gotB.size() == sent.size();
        },
        20000));
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(p.gotB[i].data, sent[i]) << i;
    // Proves that the tampering really reached the link, so the test can't pass on an undisturbed
    // wire.
    EXPECT_GT(p.a->ErrorCount(), 0);
    EXPECT_GE(p.a->BlockSize(), 256);
}

// In the second frame 65530 + 10 is 65540, which wraps to 4 in 16 bits and would then seem to fit
// a message of 10, so the bounds check must use a wider sum.
TEST(LinkPackets, HeadersThatBreakTheFormatAreDropped) {
    Pair p;
    ASSERT_TRUE(p.Connect());
    const std::vector<std::uint8_t> ten(10, 'x');
    // more data than this side takes, a piece beyond its message, a kind that does not exist, an unknown control
    std::vector<std::vector<std::uint8_t>> frames{
        Frame(1, 0, 5000, 5000, 0, std::vector<std::uint8_t>(5000, 'y')),
        Frame(1, 0, 10, 10, 65530, ten),
        Frame(2, 0, 10, 10, 0, ten),
        Frame(43, 0, 0, 0, 0, {}),
        Frame(lpResendRange, 0, 0xFFFF, 0xFFFF, 0, {}),  // a range of four thousand million messages
    };
    // The frames go straight on the wire that a reads, without passing through b.
    for (const auto& f : frames) p.ba.bytes.insert(p.ba.bytes.end(), f.begin(), f.end());
    for (int i = 0; i < 50; ++i) p.Step();
    EXPECT_TRUE(p.gotA.empty());
    // and a sound message still passes after them
    p.b->Send(ten, 1);
    ASSERT_TRUE(p.RunUntil([&] { return p.gotA.size() == 1; }));
    EXPECT_EQ(p.gotA[0].data, ten);
}

TEST(LinkPackets, RestartedPeerConnectsAgain) {
    Pair p;
    ASSERT_TRUE(p.Connect());
    p.a->Send(Payload(3000, 1), 1);
    ASSERT_TRUE(p.RunUntil([&] { return p.gotB.size() == 1; }));
    p.b->Reset();
    ASSERT_TRUE(p.Connect());
    p.a->Send(Payload(300, 2), 1);
    // gotB still holds the message from before the reset, so the new one makes two.
    ASSERT_TRUE(p.RunUntil([&] { return p.gotB.size() == 2; }));
    EXPECT_EQ(p.gotB[1].data, Payload(300, 2));
}

TEST(LinkPackets, PollingStopsWhenIdle) {
    Pair p;
    ASSERT_TRUE(p.Connect());
    // The first 200 steps let the traffic after connecting die down; the wire is then emptied, and
    // 100 more must leave nothing on it. The last send shows that a quiet link still wakes.
    for (int i = 0; i < 200; ++i) p.Step();
    p.ab.bytes.clear();
    for (int i = 0; i < 100; ++i) p.Step();
    EXPECT_TRUE(p.ab.bytes.empty());
    p.a->Send(Payload(10, 3), 1);
    ASSERT_TRUE(p.RunUntil([&] { return p.gotB.size() == 1; }));
}

}  // namespace
