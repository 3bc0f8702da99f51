// One reminder that could be handed to the device when the game goes to the background: its window of delivery
// delays, its priority and the texts that it shows.
#pragma once

#include <cstdint>
#include <string>

#include "core/utils/MathUtils.h"
#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(LocalNotificationType, ReturnInGame, LiveRestored, DailyGift, Tutorial, HouseDisenchanted, Offer)

class LocalNotificationModel {
public:
    LocalNotificationModel(std::string id, LocalNotificationType type, RangeData range, int priority)
        : range(range), Priority(priority), Type(type), Id(std::move(id)) {}

    void SetTitle(std::string textId) { _titleTextId = std::move(textId); }
    void SetDescription(std::string textId) { _descriptionTextId = std::move(textId); }

    static bool IsTextTranslationExist(const std::string& textId);
    bool HasNotificationText() const;
    // The translation, or the text id itself when there is none.
    std::string GetTitle() const;
    std::string GetDescription() const;
    const std::string& TitleTextId() const { return _titleTextId; }
    const std::string& DescriptionTextId() const { return _descriptionTextId; }

    int CompareTo(const LocalNotificationModel* other) const;
    std::string ToString() const;

    // Delays in seconds from the moment of planning; To is -1 when the window has no end.
    RangeData range;
    // Lower values are placed first.
    int Priority = 0;
    LocalNotificationType Type = LocalNotificationType::ReturnInGame;
    bool HasSound = true;
    std::string Id;
    // Return visits lie further ahead and bypass the scheduler's filters and limits.
    bool ShowInFirstThreeDays = true;

private:
    std::string _titleTextId;
    std::string _descriptionTextId;
};

}  // namespace Kavro
