// The windows of the offer framework.
#include "offers/OfferPacks.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"

namespace Kavro {
namespace {

const GalleryEntry offerPack("OfferPackUI",
                             [](GameDriver&) { GlobalEventManager::Publish(ShowOPClickedEvent{"welcome_pack"}); });

}  // namespace
}  // namespace Kavro
