#include "match3/mechanics/marks/CollectedItems.h"

#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/marks/MarkViews.h"
#include "platform/draw/Label.h"

namespace Kavro::Match3 {

namespace {

// Taken from the board's cache at its normal size, over the chips of that cell.
ReusableFxBase& TakeEffect(const std::string& name, IPoint position, int amount) {
    ReusableFxBase& effect = Core().ResourceManager->GetFxInstanceFromCache(name);
    effect.GetNode().SetScale(1);
    effect.GetNode().SetWorldPosition(Match3Utils::GridToWorld(position, Match3Constants::TOCollectedZ));
    if (auto* label = effect.GetNode().GetInChildren<Label>()) label->SetText(std::to_string(amount));
    return effect;
}

}  // namespace

VisualProcessBase* CollectTOItem_LogicProcess::GetVisualProcess() {
    return Cue([position = _position, fx = _fx, amount = _amount] {
        ReusableFxBase& effect = TakeEffect("TO/" + fx, position, amount);
        effect.Play();
        if (auto* propeller = effect.GetNode().Get<TOM3PropellerController>()) propeller->InitializeOnCollect(amount);
    });
}

VisualProcessBase* CollectTROItem_LogicProcess::GetVisualProcess() {
    return Cue([position = _position, fx = _fx, amount = _amount] { TakeEffect("TRO/" + fx, position, amount); });
}

}  // namespace Kavro::Match3
