/*
 * Fills a popup with the picture of one collection and tweens it in; the queued action gets or
 * creates that popup and hands it the collection id.
 */
#include "town/collections/CollectionUnlockUI.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(CollectionUnlockUI);

void CollectionUnlockUI::Initialize(const std::string& collection) {
    _image->SetSprite(ResourcesHelper::LoadSprite(collection, Constants::IconsAtlasPath));
    CloseOnDismiss();
    TweenIn();
}

void UnlockCollectionQueueAction::DoExecute() {
    UiManager::GetOrCreateUi<CollectionUnlockUI>(_gameSession).Initialize(_collectionId);
}

}  // namespace Kavro
