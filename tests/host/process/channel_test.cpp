/*
 * Sends messages between the two ends of an opened channel and checks that contents and
 * descriptors arrive, and that another kind of message or a closed end gives no request. The last
 * test compares two instance numbers that are held at the same time.
 */
#include "host/process/channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/process/instance_number.h"

namespace host {
namespace {

using namespace messages;

TEST(Channel, CarriesARequestAndKeepsItsDescriptorsOpen) {
    auto [program, loader] = *Channel::Open();
    int line[2];
    ASSERT_EQ(pipe(line), 0);
    const Descriptor farEnd(line[0]);
    std::vector<Descriptor> ports;
    ports.emplace_back(line[1]);

    const Step step{.directory = "/tmp", .arguments = {{.text = "zip"}, {"@", true, {"a b", "\xFF"}}}};
    ASSERT_TRUE(program.Send(RunRequest{.task = messages::Job{{step}}, .timed = true, .environment = {"A=1"}}, ports));
    // The sender's list is emptied before anything is received, so the write below has to go
    // through the descriptor that came in the parcel.
    ports.clear();

    const auto parcel = loader.Receive<RunRequest>();
    ASSERT_TRUE(parcel);
    EXPECT_TRUE(parcel->message.timed);
    EXPECT_EQ(parcel->message.environment, std::vector<std::string>{"A=1"});
    EXPECT_EQ(std::get<messages::Job>(parcel->message.task).steps.at(0).arguments.at(1).lines, step.arguments[1].lines);
    ASSERT_EQ(parcel->descriptors.size(), 1u);
    char byte = 0;
    EXPECT_EQ(write(parcel->descriptors[0].Get(), "x", 1), 1);
    EXPECT_EQ(read(farEnd.Get(), &byte, 1), 1);
}

TEST(Channel, TakesNeitherAnotherMessageNorSilenceForARequest) {
    auto ends = Channel::Open();
    Channel loader = std::move(ends->second);
    ASSERT_TRUE(ends->first.Send(Welcome{.privateDirectory = "/tmp/x"}, {}));
    EXPECT_FALSE(loader.Receive<RunRequest>());
    // The loader's end was moved out above, so this destroys the program's end, and the receive
    // has to finish without a message.
    ends.reset();
    EXPECT_FALSE(loader.Receive<RunRequest>());
}

TEST(InstanceNumber, IsNeverHeldTwice) {
    const auto first = InstanceNumber::Claim();
    const auto second = InstanceNumber::Claim();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Value(), second->Value());
    EXPECT_TRUE(InstanceNumber::IsLive(first->Value()));
}

}  // namespace
}  // namespace host
