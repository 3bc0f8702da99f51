#include "match3/mechanics/marks/CollectedItems.h"

#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/marks/MarkViews.h"
#include "platform/draw/Label.h"

namespace Kavro::Match3 {

namespace {

// Taken from the board's cache at its normal size, over the chips of that cell, with the number when it has a label.
Node& TakeEffect(const std::string& path, Vec3 position, int amount) {
    Node& effect = Core().ResourceManager->GetInstanceFromCache(path).GetNode();
    effect.SetScale(1);
    effect.SetWorldPosition(position);
    if (auto* label = effect.GetInChildren<Label>()) label->SetText(std::to_string(amount));
    return effect;
}

// Plays the effect; a propeller among the tournament's effects flies off with the count.
class CollectTOItem_VisualProcess final : public VisualProcessBase {
public:
    CollectTOItem_VisualProcess(IPoint cell, std::string fx, int amount)
        : _position(Match3Utils::GridToWorld(cell, Match3Constants::TOCollectedZ)),
          _fx(std::move(fx)),
          _amount(amount) {}

private:
    void DoOnEnter() override {
        Node& effect = TakeEffect(Match3Constants::Match3TOPath + _fx, _position, _amount);
        effect.Require<ReusableFxBase>().Play();
        if (auto* propeller = effect.Get<TOM3PropellerController>()) propeller->InitializeOnCollect(_amount);
    }

    Vec3 _position;
    std::string _fx;
    int _amount;
};

// Shows the effect without playing it: what it does when taken from the cache is all there is.
class CollectTROItem_VisualProcess final : public VisualProcessBase {
public:
    CollectTROItem_VisualProcess(IPoint cell, std::string fx, int amount)
        : _position(Match3Utils::GridToWorld(cell, Match3Constants::TOCollectedZ)),
          _fx(std::move(fx)),
          _amount(amount) {}

private:
    void DoOnEnter() override { TakeEffect(Match3Constants::Match3TROFxPath + _fx, _position, _amount); }

    Vec3 _position;
    std::string _fx;
    int _amount;
};

}  // namespace

VisualProcessBase* CollectTOItem_LogicProcess::GetVisualProcess() {
    return New<CollectTOItem_VisualProcess>(_position, _fx, _amount);
}

VisualProcessBase* CollectTROItem_LogicProcess::GetVisualProcess() {
    return New<CollectTROItem_VisualProcess>(_position, _fx, _amount);
}

}  // namespace Kavro::Match3
