#include <gmock/gmock.h>

#include "core/files/FileStorageUtils.h"
#include "progress/SessionTest.h"
#include "server/client/GameServer.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"
#include "town/charges/ChargeManager.h"

namespace Kavro {
namespace {

using namespace testing;

// The save service stands in as a plain HTTP server that answers every request with the same list of charges.
class ChargeReplies : public SessionTest {
protected:
    ChargeReplies() {
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json",
                                               R"({"prod": {"saviourURL": ")" + server.Url() + R"(/saves"}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
    }

    LoopbackServer server;
};

std::vector<std::string> Reported(const LoopbackServer& server) {
    std::vector<std::string> reported;
    for (const auto& request : server.Requests()) {
        if (request.params.at("method") == "discharge") reported.push_back(request.params.at("charges"));
    }
    return reported;
}

// A charge that no honest service could make is not stored, so it is never granted; the service is told it is done
// with, so that it does not come again at every start. The others of the same reply are stored as usual.
TEST_F(ChargeReplies, AChargeWithACountOutOfItsRangeIsRefused) {
    const char* hostile[] = {
        R"({"id": "c1", "consumables": [{"id": "ruby", "value": -100000001, "rewardType": 1}]})",
        R"({"id": "c2", "consumables": [{"id": "0", "value": -1000, "rewardType": 2}]})",
        R"({"id": "c3", "consumables": [{"id": "ruby", "value": 2147483647, "rewardType": 1}]})",
        R"({"id": "c4", "consumables": [{"id": "0", "value": 2147483647, "rewardType": 3}]})",
        R"({"id": "c5", "consumables": [{"id": "blast", "value": -60, "rewardType": 4}]})",
        R"({"id": "c6", "consumables": [{"id": "ruby", "value": 5, "rewardType": 1},
                                        {"id": "puzzlePiece", "value": -1, "rewardType": 5}]})",
    };
    std::string list = R"([{"id": "honest", "consumables": [{"id": "ruby", "value": 50, "rewardType": 1}]})";
    for (const char* charge : hostile) list += std::string(",") + charge;
    server.SetReply({list + "]"});

    const int rubies = Count("ruby");
    const auto lives = Progress().LivesState.GetSecondsToRefillAllLives();
    {
        const ExpectedErrors errors{"refused"};
        ChargeManager manager(session);
        FinishRequests();
        EXPECT_EQ(errors.Lines().size(), std::size(hostile));
        manager.Dispose();
    }
    const ChargesState& charges = Progress().ChargesState;
    ASSERT_TRUE(charges.GetCharge("honest"));
    EXPECT_EQ(charges.GetCharge("honest")->Status, ChargeStatus::Recieved);
    for (const char* id : {"c1", "c2", "c3", "c4", "c5", "c6"}) EXPECT_FALSE(charges.GetCharge(id)) << id;
    EXPECT_EQ(Count("ruby"), rubies);
    EXPECT_EQ(Progress().LivesState.GetSecondsToRefillAllLives(), lives);
    EXPECT_THAT(Reported(server), ElementsAre("c1,c2,c3,c4,c5,c6"));
}

// A reward that names an item the design data lacks is dropped from its charge alone: the rest is stored to be
// granted, and an item's count below 0, which takes the item back, is a charge's too.
TEST_F(ChargeReplies, WhatTheGameDoesNotKnowIsDroppedFromItsChargeAlone) {
    struct Case {
        const char* Charge;
        std::vector<Reward> Stored;
    };
    const Case cases[] = {
        {R"({"id": "c1", "consumables": [{"id": "nosuchitem", "value": 7, "rewardType": 1}]})", {}},
        {R"({"id": "c2", "consumables": [{"id": "ruby", "value": 5, "rewardType": 1},
                                         {"id": "", "value": 5, "rewardType": 1}]})",
         {{RewardType::Item, "ruby", 5}}},
        {R"({"id": "c3", "consumables": [{"id": "../../x", "value": 5, "rewardType": 4},
                                         {"id": "0", "value": 2, "rewardType": 2}]})",
         {{RewardType::Life, "0", 2}}},
        {R"({"id": "c4", "consumables": [{"id": "ruby", "value": -30, "rewardType": 1},
                                         {"id": "blast", "value": -100000000, "rewardType": "Item"}]})",
         {{RewardType::Item, "ruby", -30}, {RewardType::Item, "blast", -100000000}}},
    };
    std::string list;
    for (const Case& each : cases) list += std::string(list.empty() ? "[" : ",") + each.Charge;
    server.SetReply({list + "]"});

    ChargeManager manager(session);
    FinishRequests();
    manager.Dispose();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const std::string id = "c" + std::to_string(i + 1);
        const Charge* charge = Progress().ChargesState.GetCharge(id);
        ASSERT_TRUE(charge) << id;
        EXPECT_EQ(charge->Status, ChargeStatus::Recieved) << id;
        EXPECT_EQ(charge->Rewards, cases[i].Stored) << id;
    }
    EXPECT_THAT(Reported(server), IsEmpty());
}

}  // namespace
}  // namespace Kavro
