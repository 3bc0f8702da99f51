/*
 * Puts a picture that depends on the task into the icon templates of the event, building and
 * material views. Each view casts the task to the type it can show; a task of another type, an
 * empty name or a sprite that is not found leaves the template's own picture in place.
 */
#include "battlepass/ui/BPTaskViews.h"

#include "battlepass/BPModel.h"
#include "battlepass/tasks/LevelTasks.h"
#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "offers/OfferResources.h"

namespace Kavro {

KAVRO_COMPONENT(BPBaseTaskView);
KAVRO_COMPONENT(BPEventTaskView);
KAVRO_COMPONENT(BPLevelHouseTaskView);
KAVRO_COMPONENT(BPMaterialTaskView);

// The icon name is first mapped to a resource name by the model's configuration, then looked up
// under the season's bundle id.
void ShowBundleIcon(Image& image, GameSession& gameSession, const BPModel& model, std::string_view iconName) {
    if (Sprite sprite = OfferResources::GetIconSprite(gameSession, model.BundleId(),
                                                      model.ResourcesConfig.GetResourceName(iconName)))
        image.SetSprite(std::move(sprite));
}

void BPEventTaskView::Initialize(GameSession& gameSession, const BPModel& model, const BPBaseTaskModel& task) {
    if (const auto* event = dynamic_cast<const BPEventTaskModel*>(&task); event && !event->Icon().empty())
        ShowBundleIcon(*_image, gameSession, model, event->Icon());
}

void BPLevelHouseTaskView::Initialize(GameSession& gameSession, const BPModel& model, const BPBaseTaskModel& task) {
    // A building id of "mill" asks for the icon "house_mill". The joined string is a temporary
    // that outlives the call, so passing it as a view is enough.
    if (const auto* house = dynamic_cast<const BPLevelHouseTaskModel*>(&task); house && !house->BuildingId().empty())
        ShowBundleIcon(*_image, gameSession, model, "house_" + house->BuildingId());
}

void BPMaterialTaskView::Initialize(GameSession&, const BPModel&, const BPBaseTaskModel& task) {
    const auto* material = dynamic_cast<const BPMaterialTaskModel*>(&task);
    if (!material || material->MaterialId().empty()) return;
    // Materials come from the shared icons atlas, not the season's bundle, so the session and the
    // model go unused.
    if (Sprite sprite = ResourcesHelper::LoadSprite(material->MaterialId(), Constants::IconsAtlasPath))
        _image->SetSprite(std::move(sprite));
}

}  // namespace Kavro
