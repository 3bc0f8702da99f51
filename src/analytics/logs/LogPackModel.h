// What the log collector receives: the lines that led up to an error, with a description of the device.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Kavro {

class JsonFields;

struct DeviceInfoData {
    static DeviceInfoData OfThisDevice();

    void Describe(JsonFields& fields);

    std::string device;
    std::string memory;
    std::string player;
};

struct LogData {
    void Describe(JsonFields& fields);

    std::string category;
    int id = 0;
    // Whole seconds since the start.
    int time = 0;
    int frame = 0;
    std::string data;
};

struct LogPackModel {
    void Describe(JsonFields& fields);

    std::string userID;
    std::string gameID;
    // Empty before any login; absent once a login has told of no user.
    std::optional<std::string> socialID = "";
    std::string platform;
    std::string version;
    int indexID = 0;
    std::string replayID;
    int session = 0;
    // The headline.
    std::string log;
    DeviceInfoData system;
    std::vector<LogData> data;
};

}  // namespace Kavro
