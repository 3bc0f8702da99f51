#include "tutorials/level/Match3MechanicTutorialManager.h"

#include <algorithm>
#include <functional>

#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/blockers/Layers.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

using namespace Match3;

namespace {

using Is = ChipProperties;

// Whether some chip has one of the properties.
template <auto... Properties>
bool AnyChip() {
    return Core().Grid->HasAnyChipByFunc(
        [](const Chip& chip) { return (std::invoke(Properties, chip.Properties) || ...); });
}

template <BonusType Type>
bool AnyBonus() {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.Properties.BonusType == Type; });
}

bool AnyDoubleChain() {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) {
        const auto* chain = chip.FindModel<ChipModelChain>();
        return chain && chain->Level > 1;
    });
}

bool AnyAmethyst() {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.Properties.Color == Common::VIOLET_GEM; });
}

struct Mechanic {
    const char* id;
    bool (*isOnField)();
};

constexpr Mechanic Mechanics[] = {
    {"colorGem", AnyChip<&Is::IsSimpleColorChip>},
    {"blast", AnyBonus<BonusType::BLAST>},
    {"star", AnyBonus<BonusType::STAR>},
    {"lightning", AnyBonus<BonusType::LIGHTNING>},
    {"tileGold", [] { return Core().TileManager->AnyTunerTileExists(); }},
    {"arrow", AnyChip<&Is::HasArrow>},
    {"cogwheel", AnyChip<&Is::HasCogWheel>},
    {"stone", AnyChip<&Is::IsStone>},
    {"block", AnyChip<&Is::HasChain>},
    {"ice", AnyChip<&Is::HasIce>},
    {"unbreakable", AnyChip<&Is::IsBlack>},
    {"spiderweb", AnyChip<&Is::HasSimpleSpiderWeb>},
    {"timerBomb", AnyChip<&Is::IsTimeBomb>},
    {"spider", AnyChip<&Is::HasSpider>},
    {"hourglass", AnyChip<&Is::HasHourglass>},
    {"magicbox", AnyChip<&Is::HasMagicBall>},
    {"block2", AnyDoubleChain},
    {"metalSpiderweb", AnyChip<&Is::HasMetalSpiderWeb>},
    {"tornado", AnyChip<&Is::HasTornado>},
    {"canon", AnyChip<&Is::IsCannon>},
    {"wax", AnyChip<&Is::HasWax>},
    {"giftBox", AnyChip<&Is::IsBonusBox>},
    {"glass", AnyChip<&Is::HasLens>},
    {"clock", AnyChip<&Is::IsClock>},
    {"amethyst", AnyAmethyst},
    {"jam", [] { return Core().JamManager->AnyJamExists(); }},
    {"goldObject", [] { return Core().TileManager->GetGoldbarAmountForLevelTask() > 0; }},
    {"petard", AnyChip<&Is::HasPetard>},
    {"cover", AnyChip<&Is::HasCover>},
    {"owl", AnyChip<&Is::HasOwl>},
    {"toad", AnyChip<&Is::IsToad>},
    {"blackStone", AnyChip<&Is::IsBlackStone>},
    {"colorStone", AnyChip<&Is::IsColorStone>},
    {"chest", AnyChip<&Is::IsChest>},
    {"lizard", AnyChip<&Is::IsLizard>},
    {"bookShelf", AnyChip<&Is::HasBookShelf>},
    {"petardPack", [] { return Core().TileManager->AnyPetardPackExists(); }},
    {"mechanicalClock", AnyChip<&Is::HasMechanicalClock>},
    {"dice", AnyChip<&Is::HasDice>},
    {"raven", AnyChip<&Is::HasRaven>},
    {"flower", AnyChip<&Is::HasFlower>},
    {"lamp", AnyChip<&Is::HasLamp>},
    {"fish", AnyChip<&Is::HasFish, &Is::HasFishBox>},
    {"shell", AnyChip<&Is::HasShell>},
};

bool IsNew(GameSession& session, const std::string& mechanicId) {
    return !session.PlayerProgress().TutorialsState.IsMatch3MechanicTutorialComplete(mechanicId);
}

class Match3ShowMechanicTutorialAction final : public WindowQueueAction<MechanicTutorialUI> {
public:
    Match3ShowMechanicTutorialAction(GameSession& session, std::string tutorialId)
        : WindowQueueAction(session), _tutorialId(std::move(tutorialId)) {}

    int GetPriority() const override { return QueueActionPriority::Match3MechanicTutorial; }
    bool CheckPrecondition() override { return IsNew(_gameSession, _tutorialId); }

private:
    void DoExecute() override { UiManager::GetOrCreateUi<MechanicTutorialUI>(_gameSession).Initialize(_tutorialId); }

    std::string _tutorialId;
};

}  // namespace

void Match3MechanicTutorialManager::PlugIn() {
    LevelExtensions::Add(LevelExtensionStage::AfterScreen, []() -> LevelExtension* {
        // A sandbox has no windows, and nobody to remember what was shown.
        const bool hasPlayer = LevelSession() && !dynamic_cast<SandboxM3Context*>(Core().Context.get());
        return hasPlayer && Core().Context->ShowTutorialOnStart() ? New<Match3MechanicTutorialManager>() : nullptr;
    });
}

std::vector<std::string> Match3MechanicTutorialManager::GetMechanicsOnField() {
    std::vector<std::string> ids;
    for (const Mechanic& mechanic : Mechanics) {
        if (mechanic.isOnField()) ids.emplace_back(mechanic.id);
    }
    return ids;
}

std::vector<std::shared_ptr<BaseQueueAction>> Match3MechanicTutorialManager::GetTutorialsOnStart(
    GameSession& gameSession) {
    std::vector<std::shared_ptr<BaseQueueAction>> actions;
    for (const std::string& id : GetMechanicsOnField()) {
        if (IsNew(gameSession, id))
            actions.push_back(std::make_shared<Match3ShowMechanicTutorialAction>(gameSession, id));
    }
    return actions;
}

void Match3MechanicTutorialManager::EnqueueStartActions() {
    auto actions = GetTutorialsOnStart(*LevelSession());
    actions.resize(std::min(actions.size(), MaxTutorialsOnStart));

    for (auto& action : actions) Match3ActionQueueManager::Instance().AddAction(std::move(action));
}

}  // namespace Kavro
