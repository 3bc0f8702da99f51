#include "ServicesHost.h"

#include "platform/base/Clock.h"
#include "platform/network/Http.h"
#include "platform/storage/Resources.h"
#include "playtest/LiveServices.h"
#include "server/client/ServerConfigData.h"
#include "services/Services.h"

namespace Kavro {
namespace {

enum class Choice { InProcess, Running, None };

Choice choice = Choice::InProcess;
std::string runningOrigin;
std::filesystem::path contentFolder, calendarFile;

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

bool ServicesHost::IsInProcess() {
    return choice == Choice::InProcess;
}

ServicesHost::ServicesHost(const std::filesystem::path& dataFolder, const ManualClock& clock) {
    if (choice != Choice::InProcess) return;

    // The build puts the calendar and the packed bundles beside the assets.
    const auto built = Resources::ShippedFolder().parent_path() / "services";
    _services = std::make_unique<Services::LocalServices>(
        Services::ServicesOptions{.DataDir = dataFolder / "services",
                                  .ContentDir = contentFolder.empty() ? built / "content" : contentFolder,
                                  .CalendarFile = calendarFile.empty() ? built / "calendar.json" : calendarFile,
                                  .Port = 0,
                                  .PushPort = 0,
                                  .Now = [&clock] { return clock.Now().time_since_epoch().count(); }});
    _services->Start();
}

ServicesHost::~ServicesHost() {
    ServerConfigData::SetServicesOrigin("");
    ServerConfigData::SetServicesPushAddress("");
}

void ServicesHost::PrepareLaunch() const {
    ServerConfigData::SetServicesOrigin(_services ? _services->Origin() : runningOrigin);
    ServerConfigData::SetServicesPushAddress(_services ? "127.0.0.1:" + std::to_string(_services->PushPort()) : "");
    if (choice == Choice::None) Http::SetNetworkReachable(false);
    LiveServices::SetHosted(choice != Choice::None);
}

}  // namespace Kavro
