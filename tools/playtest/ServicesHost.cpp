#include "ServicesHost.h"

#include <atomic>

#include "clans/push/SocketConnection.h"
#include "core/Constants.h"
#include "core/utils/Parsing.h"
#include "platform/base/Clock.h"
#include "platform/network/Http.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "playtest/LiveServices.h"
#include "playtest/SettledPush.h"
#include "server/client/ServerConfigData.h"
#include "services/Services.h"

namespace Kavro {
namespace {

enum class Choice { InProcess, Running, None };

Choice choice = Choice::InProcess;
std::string runningOrigin;
std::filesystem::path contentFolder, calendarFile;
std::function<std::string(const std::string&)> inFront;
std::atomic<std::int64_t> deviceAheadMs = 0;
// The game's own push connection, while the one that settles the channel of services hosted here stands in for it.
SocketConnectionFactory shippedPush;

}  // namespace

void ServicesHost::UseRunningServices(std::string origin) {
    choice = Choice::Running;
    runningOrigin = std::move(origin);
}

void ServicesHost::UseNoServices() {
    choice = Choice::None;
}

void ServicesHost::UseContentFolder(std::filesystem::path folder) {
    contentFolder = std::move(folder);
}

std::vector<std::string> ServicesHost::ChoiceArguments() {
    switch (choice) {
        case Choice::InProcess: return {};
        case Choice::Running: return {"--services", runningOrigin};
        case Choice::None: return {"--offline"};
    }
    return {};
}

void ServicesHost::UseCalendarFile(std::filesystem::path file) {
    calendarFile = std::move(file);
}

void ServicesHost::SetDeviceClockAhead(std::chrono::milliseconds ahead) {
    deviceAheadMs = ahead.count();
}

std::chrono::milliseconds ServicesHost::DeviceClockAhead() {
    return std::chrono::milliseconds(deviceAheadMs.load());
}

void ServicesHost::PutInFront(std::function<std::string(const std::string&)> front) {
    inFront = std::move(front);
}

bool ServicesHost::IsInProcess() {
    return choice == Choice::InProcess;
}

ServicesHost::ServicesHost(const std::filesystem::path& dataFolder, const ManualClock& clock) {
    if (choice != Choice::InProcess) return;

    // The build puts the calendar and the packed bundles beside the assets.
    const auto built = Resources::ShippedFolder().parent_path() / "services";
    const auto make = [&](int port) {
        return std::make_unique<Services::LocalServices>(Services::ServicesOptions{
            .DataDir = dataFolder / "services",
            .ContentDir = contentFolder.empty() ? built / "content" : contentFolder,
            .CalendarFile = calendarFile.empty() ? built / "calendar" : calendarFile,
            .Port = port,
            .PushPort = 0,
            .PushLooksOnPing = true,
            .Now = [&clock] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now().time_since_epoch()).count() -
                       deviceAheadMs.load();
            }});
    };
    // A real server keeps its address, and the game's cached manifest and saved offers name it: so the services of a
    // data folder listen where they did the last time, while that port is free.
    const auto portFile = dataFolder / "services" / "port";
    if (const auto port = Parsing::TryLong(Files::Read(portFile, Files::SmallFileMaxBytes).value_or(""));
        port && *port > 0) {
        try {
            _services = make(static_cast<int>(*port));
            _services->Start();
        } catch (const std::exception&) {
            _services.reset();
        }
    }
    if (!_services) {
        _services = make(0);
        _services->Start();
    }
    Files::WriteAtomic(portFile, std::to_string(_services->Port()));
}

ServicesHost::~ServicesHost() {
    if (shippedPush) CreateSocketConnection() = std::exchange(shippedPush, {});
    Http::SettleLoopbackRequests(false);
    ServerConfigData::SetServicesOrigin("");
    ServerConfigData::SetServicesPushAddress("");
}

void ServicesHost::PrepareLaunch() const {
    const std::string origin = _services ? _services->Origin() : runningOrigin;
    ServerConfigData::SetServicesOrigin(inFront ? inFront(origin) : origin);
    const std::string pushAddress = _services ? "127.0.0.1:" + std::to_string(_services->PushPort()) : "";
    ServerConfigData::SetServicesPushAddress(pushAddress);
    // Their push channel likewise: what it brings comes at moments of the game's clock.
    if (_services) {
        if (!shippedPush) shippedPush = CreateSocketConnection();
        CreateSocketConnection() = [pushAddress](const std::string& address, std::shared_ptr<IMessageEncoder> encoder,
                                                 std::shared_ptr<IMessageDecoder> decoder) {
            if (address != pushAddress || Constants::CurrentPlatformIsFacebook())
                return shippedPush(address, std::move(encoder), std::move(decoder));
            return MakeSettledPushConnection(address, std::move(encoder), std::move(decoder));
        };
    }
    if (choice == Choice::None) Http::SetNetworkReachable(false);
    // Services hosted here answer at once, on the game's clock: what they answer is taken in a frame that the clock
    // fixes. Something put in front of them may stall on purpose, and services running elsewhere keep a clock of their
    // own, so their answers come as they come.
    Http::SettleLoopbackRequests(_services && !inFront);
    LiveServices::SetHosted(choice != Choice::None);
}

}  // namespace Kavro
