// The device's game services: a signed-in player, the achievements that the game has there, and their own window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Owner.h"
#include "platform/device/SystemSheet.h"

namespace Kavro {

struct AchievementDescription {
    std::string id;
    std::string title;
    // What earns it.
    std::string description;
};

struct AchievementProgress {
    std::string id;
    bool completed = false;
    double percentCompleted = 0;
};

class IGameServicesPlatform {
public:
    virtual ~IGameServicesPlatform() = default;
    // Every answer comes in a later frame.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual std::string LocalUserId() const = 0;
    // Nothing when the services give no list.
    virtual void LoadAchievementDescriptions(
        std::function<void(std::optional<std::vector<AchievementDescription>>)> done) = 0;
    virtual void LoadAchievements(std::function<void(std::optional<std::vector<AchievementProgress>>)> done) = 0;
    virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void SignOut() = 0;
};

// The desktop's stand-in: its catalogue is the file Platform/GameServicesCatalog.json, and it keeps the player's
// achievements in the data folder. Signing in asks nothing, as on a device already signed into its services.
class LocalGameServices final : public IGameServicesPlatform, public Owner {
public:
    void Authenticate(std::function<void(bool)> done) override;
    std::string LocalUserId() const override;
    void LoadAchievementDescriptions(
        std::function<void(std::optional<std::vector<AchievementDescription>>)> done) override;
    void LoadAchievements(std::function<void(std::optional<std::vector<AchievementProgress>>)> done) override;
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
    void ShowAchievementsUI() override;
    void SignOut() override;

    // What the stand-in keeps, for the tools.
    static std::vector<AchievementProgress> Kept();

private:
    SystemSheet _sheet;
};

}  // namespace Kavro
