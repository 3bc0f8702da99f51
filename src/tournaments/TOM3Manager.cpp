/*
 * Turns what happens on the board into collected tournament items, and queues win popups once the
 * level is won. A created bonus starts a collect process at once. Cell hits go through a hit group
 * instead: the initialized event creates it and adds cells, the done event reports them hit, and
 * the group's callback then starts one process for the whole amount and drops the group. Groups
 * are stored under the model's raw pointer, which stays valid because the lists filled in Init
 * share ownership of the models.
 */
#include "tournaments/TOM3Manager.h"

#include <algorithm>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/chips/ChipModelBase.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ReusableObject.h"
#include "match3/mechanics/marks/CollectedItems.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "platform/draw/Label.h"
#include "platform/scene/Routine.h"
#include "session/GameSession.h"
#include "tournaments/TOManager.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/airships/TOAPropellers.h"
#include "tournaments/medals/TOMManager.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

// The lists are filled before subscribing, so no event meets them half built.
TOM3Manager::TOM3Manager(Match3::Match3GameStatistics* gameStatistics, GameSession& gameSession)
    : _gameStatistics(gameStatistics), _gameSession(gameSession) {
    Init();
    Subscribe();
}

// Both managers are optional; without one its lists stay empty. A tournament that is neither
// Bonuses nor Color goes into neither regular list.
void TOM3Manager::Init() {
    const auto* manager = _gameSession.Managers.TryGet<TOManager>();
    if (manager) {
        for (const auto& model : manager->AllModels()) {
            const TournamentType type = model->TypedConfig().TournamentType();
            if (type == TournamentType::Bonuses) _bonusTournaments.push_back(model);
            if (type == TournamentType::Color) _colorTournaments.push_back(model);
        }
    }
    if (const auto* airships = _gameSession.Managers.TryGet<TOAManager>())
        _airshipTournaments.assign(airships->AllModels().begin(), airships->AllModels().end());
    // Colour and airship tournaments count what a hit destroys, so they need cell hits; bonus
    // tournaments are served when a bonus is created and stay out.
    _cellHitTournaments.assign(_colorTournaments.begin(), _colorTournaments.end());
    _cellHitTournaments.insert(_cellHitTournaments.end(), _airshipTournaments.begin(), _airshipTournaments.end());
    for (const auto& model : HandleCellHitTournaments()) _hitGroupsByModel[model.get()];
    PropellersManager =
        std::make_unique<TOM3PropellersManager>(_airshipTournaments.empty() ? nullptr : _airshipTournaments.front());
}

TOM3Manager::~TOM3Manager() = default;

bool TOM3Manager::IsBonusType(TOBonusType kind, BonusType bonusType) {
    // Checked first because ANY accepts whatever gets past it, and a chip without a bonus must not
    // count.
    if (bonusType == BonusType::NONE) return false;
    switch (kind) {
        case TOBonusType::ANY: return true;
        case TOBonusType::BOMB: return bonusType == BonusType::BLAST;
        case TOBonusType::CROSS: return bonusType == BonusType::STAR;
        case TOBonusType::LIGHTNING: return bonusType == BonusType::LIGHTNING;
    }
    return false;
}

void TOM3Manager::OnEvent(const Match3::Match3ChipBonusCreatedEvent& e) {
    if (!e.ChipModel) return;
    for (const auto& model : _bonusTournaments) OnBonusCreated(*model, *e.ChipModel);
}

// RootChip gives the place to collect from, so without it nothing starts. The effect is named
// after the configured kind, not the created bonus: under ANY, a BLAST and a STAR share one
// effect.
void TOM3Manager::OnBonusCreated(const TOModel& toModel, Match3::ChipModelBase& chipModel) {
    const TOConfig& config = toModel.TypedConfig();
    if (config.TournamentType() != TournamentType::Bonuses ||
        !IsBonusType(config.Bonus(), chipModel.GetChipModelBonusType()) || !chipModel.RootChip)
        return;
    Match3::Core().ProcessManager->StartLogicProcess(Match3::New<Match3::CollectTOItem_LogicProcess>(
        chipModel.RootChip->Pos, "PREF_TO_" + std::string(EnumName(config.Bonus())), 1));
}

void TOM3Manager::OnEvent(const Match3::Match3HitCellInitializedEvent& e) {
    if (!e.HitReason || !e.Cell) return;
    for (const auto& model : HandleCellHitTournaments()) HandleHitCellInitialized(model.get(), *e.HitReason, *e.Cell);
}

void TOM3Manager::OnEvent(const Match3::Match3HitCellDoneEvent& e) {
    if (!e.Cell) return;
    for (const auto& model : HandleCellHitTournaments())
        HandleHitCellDone(model.get(), e.HitReasonId, *e.Cell, e.IsChipDestroyed);
}

// Gives null when the model has no group for this hit. The vector holds unique_ptrs, so a group
// keeps its address while others are added, and the callback that captures the pointer relies on
// that.
Match3::HitGroupInfo* TOM3Manager::GetHitGroup(const TOModelBase* toModel, int hitReasonId) {
    auto& groups = _hitGroupsByModel[toModel];
    const auto found =
        std::ranges::find_if(groups, [&](const auto& group) { return group->HitReasonId == hitReasonId; });
    return found == groups.end() ? nullptr : found->get();
}

void TOM3Manager::HandleHitCellInitialized(const TOModelBase* toModel, const Match3::HitReasonBase& hitReason,
                                           const Match3::Cell& cell) {
    // A group's place is fixed by its first cell.
    Match3::HitGroupInfo* group = GetHitGroup(toModel, hitReason.Id);
    if (!group) {
        // A hit without a main point takes its first cell as the place for the effect.
        const Match3::IPoint main = hitReason.GetMainPoint();
        auto made = std::make_unique<Match3::HitGroupInfo>(hitReason.Id, main.IsNAN() ? cell.Pos : main);
        group = made.get();
        group->CooldownCallback = {&_owner, [this, toModel, group] { TryShowEffectForHitGroup(toModel, group); }};
        _hitGroupsByModel[toModel].push_back(std::move(made));
    }
    group->AddCell(&cell);
}

void TOM3Manager::HandleHitCellDone(const TOModelBase* toModel, int hitReasonId, const Match3::Cell& cell,
                                    bool isChipDestroyed) {
    // A done event that finds no group, for instance after ClearHitGroups, is ignored.
    if (Match3::HitGroupInfo* group = GetHitGroup(toModel, hitReasonId)) group->CellHitted(&cell, isChipDestroyed);
}

void TOM3Manager::TryShowEffectForHitGroup(const TOModelBase* toModel, Match3::HitGroupInfo* hitGroupInfo) {
    // A group still waiting for a cell shows nothing, now or later; the next settle clears it.
    if (hitGroupInfo->Count() > 0) return;
    // A group in which nothing counted, such as one without a destroyed chip of the tournament's
    // colour, starts no effect but is still deleted.
    const int amount = GetTargetChipsCount(toModel, *hitGroupInfo);
    if (amount > 0) {
        if (const std::string fx = GetChipDestroyEffect(toModel); !fx.empty())
            Match3::Core().ProcessManager->StartLogicProcess(
                Match3::New<Match3::CollectTOItem_LogicProcess>(hitGroupInfo->Pos, fx, amount));
    }
    DeleteHitGroup(toModel, hitGroupInfo);
}

namespace {

// A null model, another model class and another tournament type all give null, so the callers need
// to test just one pointer.
const TOModel* AsColourTournament(const TOModelBase* toModel) {
    const auto* model = dynamic_cast<const TOModel*>(toModel);
    return model && model->TypedConfig().TournamentType() == TournamentType::Color ? model : nullptr;
}

}  // namespace

// Has to cover the same kinds as GetChipDestroyEffect: a model counted here without an effect name
// there would lose its amount.
int TOM3Manager::GetTargetChipsCount(const TOModelBase* toModel, const Match3::HitGroupInfo& hitGroupInfo) {
    if (dynamic_cast<const TOAModel*>(toModel)) return hitGroupInfo.GetDestroyedPropellersCount();
    if (const TOModel* colour = AsColourTournament(toModel))
        return hitGroupInfo.GetDestroyedColorChipsCount(colour->TypedConfig().Color());
    return 0;
}

std::string TOM3Manager::GetChipDestroyEffect(const TOModelBase* toModel) {
    if (dynamic_cast<const TOAModel*>(toModel)) return "PREF_TO_PROPELLER";
    if (const TOModel* colour = AsColourTournament(toModel))
        return "PREF_TO_" + std::string(EnumName(colour->TypedConfig().Color()));
    return {};
}

void TOM3Manager::DeleteHitGroup(const TOModelBase* toModel, Match3::HitGroupInfo* hitGroup) {
    auto& groups = _hitGroupsByModel[toModel];
    const auto found = std::ranges::find_if(groups, [&](const auto& group) { return group.get() == hitGroup; });
    if (found == groups.end()) return;
    (*found)->Dispose();
    // Freed after the callback that got here has returned.
    RunNextFrame(&_owner, [held = std::shared_ptr<Match3::HitGroupInfo>(std::move(*found))] {});
    // The move above has left this entry null, so erasing it frees no group. It comes last because
    // it invalidates found.
    groups.erase(found);
}

// Frees the groups at once, unlike DeleteHitGroup, so it must not run from inside a group's own
// callback. The models keep their empty entries.
void TOM3Manager::ClearHitGroups() {
    for (auto& [model, groups] : _hitGroupsByModel) {
        for (const auto& group : groups) group->Dispose();
        groups.clear();
    }
}

// Registers a factory rather than an instance. It returns null, which gives the level no manager,
// when there is no session or context or the context reports no active tournament offer.
void TOM3Manager::PlugIn() {
    Match3::LevelExtensions::Add(Match3::LevelExtensionStage::AfterScreen, []() -> Match3::LevelExtension* {
        Match3::M3Core& core = Match3::M3Core::Instance();
        GameSession* session = Match3::LevelSession();
        // The one question for the colour tournaments stands for every kind.
        if (!session || !core.Context || !core.Context->IsOfferActiveInMatch3Context(OfferType::TO)) return nullptr;
        return Match3::New<TOM3Manager>(core.GameStatistics, *session);
    });
}

void TOM3Manager::OnEvent(const Match3WonEvent&) {
    EnqueueWinPopups();
}

// Bonus tournaments come first, then colour ones; a model already listed is skipped, so its win
// popups are not queued twice.
std::vector<std::shared_ptr<TOModel>> TOM3Manager::AllRegularTournaments() const {
    std::vector<std::shared_ptr<TOModel>> all = _bonusTournaments;
    for (const auto& model : _colorTournaments) {
        if (std::ranges::find(all, model) == all.end()) all.push_back(model);
    }
    return all;
}

// Queues regular tournaments, then airships, then medals, leaving out scores below 1. After
// Dispose the statistics are null and nothing is queued.
void TOM3Manager::EnqueueWinPopups() {
    if (!_gameStatistics) return;
    for (const auto& model : AllRegularTournaments()) {
        const int score = TOHelper::GetLastGameTOScore(*model, *_gameStatistics, false);
        if (score >= 1) model->EnqueueM3WinPopups(score);
    }
    // Walks a copy, so a change to the list during the enqueueing cannot break the iteration.
    for (const auto& model : std::vector(_airshipTournaments)) {
        const int score = TOHelper::GetLastGameTOAScore(*model, *_gameStatistics, false);
        if (score >= 1) model->EnqueueM3WinPopups(score);
    }
    if (const auto* medals = _gameSession.Managers.TryGet<TOMManager>()) {
        for (const auto& model : std::vector(medals->AllModels())) {
            const TournamentMedalRewards* reward = TOHelper::GetLastGameTOMReward(*model);
            if (!reward || reward->Score() < 1) continue;
            Match3ActionQueueManager::Instance().AddAction(
                std::make_shared<Match3TOMWinPopupAction>(_gameSession, model->State->Id, *reward));
            model->AddScoreCollectedOnLastMatch3(reward->Score());
        }
    }
}

// Unsubscribes first, so no event arrives while the lists are being emptied. The map of groups
// goes before the lists, which keep the models behind its raw-pointer keys alive.
void TOM3Manager::Dispose() {
    Unsubscribe();
    ClearHitGroups();
    _hitGroupsByModel.clear();
    _bonusTournaments.clear();
    _colorTournaments.clear();
    _airshipTournaments.clear();
    _cellHitTournaments.clear();
    if (PropellersManager) PropellersManager->Dispose();
    _gameStatistics = nullptr;
    _owner.Renew();
}

}  // namespace Kavro
