// The program's subcommands, as a developer types them.

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>

#include "ServicesFixture.h"

namespace Kavro::Services {
namespace {

struct Finished {
    int Status;
    std::string Output;
};

Finished Program(const std::string& arguments) {
    // A program that hangs ends the test within its own time.
    const std::string command = "timeout 60 " + std::string(KAVRO_SERVICES_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

using ProgramTest = ServicesTest;

TEST_F(ProgramTest, ChargeAndRestoreReachTheRunningServices) {
    const std::string data = "--data-dir " + (_folder / "data").string();
    const Finished charge = Program("charge --user u1 --rewards Item=ruby=5 " + data);
    ASSERT_EQ(charge.Status, 0) << charge.Output;
    const std::string id = charge.Output.substr(0, charge.Output.find('\n'));

    const auto charges = Client().Get("/saves/charger?method=get-all&stateID=u1&vendorID=u1");
    EXPECT_EQ(nlohmann::json::parse(charges->body).at(0).at("id"), id);

    WriteFile("restore.json", R"({"Level": 9})");
    const Finished restore = Program("restore --user u1 --save " + (_folder / "restore.json").string() + " " + data);
    EXPECT_EQ(restore.Status, 0) << restore.Output;
    EXPECT_EQ(Rows("SELECT progress FROM restores WHERE user_id = 'u1'").size(), 1u);
}

TEST_F(ProgramTest, SaysWhatIsWrongAndFails) {
    const std::string data = "--data-dir " + (_folder / "data").string();
    for (const auto& [arguments, says] : std::vector<std::pair<std::string, std::string>>{
             {"charge --user u1 --rewards ruby " + data, "A reward reads TYPE=ID=COUNT: ruby"},
             {"restore --user u1 --save /nonexistent " + data, "Can't read /nonexistent"},
             {"charge --rewards Item=ruby=5 " + data, "--user is required"},
             {"--port 0 --content-dir", "--content-dir"},
         }) {
        const Finished run = Program(arguments);
        EXPECT_NE(run.Status, 0) << arguments;
        EXPECT_NE(run.Output.find(says), std::string::npos) << run.Output;
    }
}

}  // namespace
}  // namespace Kavro::Services
