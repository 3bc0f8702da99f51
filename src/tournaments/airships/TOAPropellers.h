// Spreads an airship race's propellers over a level: on the plain chips as the level's goals are shown, and on every
// chip born afterwards, each by the race's own chance, while the player races.
#pragma once

#include <memory>

#include "core/events/GlobalEventManager.h"
#include "match3/engine/level/Match3Events.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class TOAModel;

class TOM3PropellersManager : public ISubscriber<Match3::Match3ChipBorningEvent>, public ISubscriber<UIShowEvent> {
public:
    explicit TOM3PropellersManager(std::shared_ptr<TOAModel> model);

    bool CanSpawnPropellers() const;
    void OnEvent(const Match3::Match3ChipBorningEvent& e) override;
    void OnEvent(const UIShowEvent& e) override;
    void Dispose() { Unsubscribe(); }

private:
    std::shared_ptr<TOAModel> _toModel;
};

}  // namespace Kavro
