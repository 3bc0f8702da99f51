/*
 * Resolves a reminder's text ids through the locale manager, falling back to the id itself, and
 * orders reminders by priority.
 */
#include "town/notifications/LocalNotificationModel.h"

#include "core/time/TimeHelper.h"
#include "server/texts/LocaleManager.h"

namespace Kavro {

bool LocalNotificationModel::IsTextTranslationExist(const std::string& textId) {
    const LocaleManager& texts = LocaleManager::Instance();
    // A lookup that gives back the id itself counts as untranslated, so a text equal to its own id
    // is not accepted.
    return !textId.empty() && texts.HasText(textId) && texts.GetText(textId) != textId;
}

bool LocalNotificationModel::HasNotificationText() const {
    return IsTextTranslationExist(_titleTextId) && IsTextTranslationExist(_descriptionTextId);
}

std::string LocalNotificationModel::GetTitle() const {
    return IsTextTranslationExist(_titleTextId) ? LocaleManager::Instance().GetText(_titleTextId) : _titleTextId;
}

std::string LocalNotificationModel::GetDescription() const {
    return IsTextTranslationExist(_descriptionTextId) ? LocaleManager::Instance().GetText(_descriptionTextId)
                                                      : _descriptionTextId;
}

int LocalNotificationModel::CompareTo(const LocalNotificationModel* other) const {
    if (other == this) return 0;
    // Null sorts before any model, and equal priorities compare as 0 even when the ids differ.
    if (!other) return 1;
    return Priority < other->Priority ? -1 : Priority > other->Priority ? 1 : 0;
}

std::string LocalNotificationModel::ToString() const {
    return "local_notification:" + Id + ",from:" + TimeHelper::SecondsToDurationTime(range.From);
}

}  // namespace Kavro
