/*
 * Introduces boosters and mates on the briefing window. Each tutorial listens for the briefing
 * being shown, checks the progress, and moves to a state that opens a note over the matching part
 * of the briefing. When the note closes, the state records the completion flag and finishes.
 * Boosters come first: the mates' tutorial holds back while a booster's introduction is still
 * needed.
 */
#include "tutorials/briefing/UnlockTutorials.h"

#include "core/log/GameLogger.h"
#include "match3/screens/briefing/BriefBoosters.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "progress/items/BoosterHelper.h"
#include "town/mates/MateHelper.h"
#include "tutorials/framework/TutorialAnalytics.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/texts/TextId.h"

namespace Kavro {

namespace {

// Holds all that differs between the boosters' introductions, so one state class serves them all.
// The slot index must match the booster's place among the briefing's slots.
struct BoosterRow {
    BoosterId booster;
    size_t slotIndex;
    const char* text;
    const char* analyticsEvent;
    void (*setFlag)(GameSession&);
};

// In the order in which they are introduced.
constexpr BoosterRow Boosters[] = {
    {BoosterId::BLAST, 0, TextId::TutorialUnlockBombText, "14_booster_bomb_introduced",
     SetTutorialFlag<SetUnlockBlastTutorialCompletedCommand>},
    {BoosterId::STAR, 1, TextId::TutorialUnlockCrossText, "15_booster_cross_introduced",
     SetTutorialFlag<SetUnlockStarTutorialCompletedCommand>},
    {BoosterId::LIGHTNING, 2, TextId::TutorialUnlockLightningText, "16_booster_lightning_introduced",
     SetTutorialFlag<SetUnlockLightningTutorialCompletedCommand>},
};

class UnlockBoosterTutorialState final : public WindowTutorialState<TutorialUnlockBoosterUI> {
public:
    UnlockBoosterTutorialState(GameSession& session, FSMBase& fsm, const BoosterRow& row)
        : WindowTutorialState(session, fsm), _row(row) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();

        // Another tutorial has this briefing; the booster's turn comes with the next.
        if (UiManager::GetUI<BaseTutorialUI>()) return Finish();

        const std::string itemId = BoosterHelper::GetBoosterItemId(_row.booster);
        // The note has the player look at a booster in hand, so with none in stock it is not
        // shown.
        if (_gameSession.PlayerProgress().Items.GetItemCount(itemId) == 0) {
            GameLogger::LogWarning(fmt::format("No booster {} for tutorial", itemId));
            // Goes the same way as a closed note: the flag is set, and this booster's introduction
            // will not come again. The early exit above calls Finish alone and leaves the flag
            // unset, so that one is tried again.
            return OnWindowClosed();
        }

        Analytics().SetVar(AnalyticsVar::BriefingPopupSource, AnalyticsVar::SourceTown);
        const BriefingUI& briefing = RequireUi<BriefingUI>();
        auto& slot = *briefing.BoosterSlots().at(_row.slotIndex);
        // Selected before the note opens, so the slot under the light already shows the booster as
        // chosen.
        slot.SelectBooster();
        // The building and its level: which level the booster is for; the boosters' own panel, whose heading and
        // line below the slots say how boosters are chosen, which the note speaks of; and the level's goals and the
        // Play button, which the player goes on to once the note is tapped away.
        Node& briefingNode = briefing.GetNode();
        Open<TutorialUnlockBoosterUI>(
            {.Text = _row.text,
             .Target = &slot.GetNode(),
             .Readable = {&briefingNode.ById("title"), &briefing.LevelBadge(), &briefingNode.ById("boosters"),
                          &briefingNode.ById("goals"), &briefing.PlayButton().GetNode()}});
        // Sent only once the note has been opened, so neither early exit counts as an
        // introduction.
        TutorialAnalytics::Send(_row.analyticsEvent);
    }

private:
    // The flag is set before Finish, so the progress already shows this booster as done when the
    // state ends.
    void OnWindowClosed() override {
        _row.setFlag(_gameSession);
        Finish();
    }

    // A reference is enough because the rows live in the constant Boosters array, which outlasts
    // any state. Do not pass a temporary row.
    const BoosterRow& _row;
};

class UnlockMatesTutorialState final : public WindowTutorialState<TutorialUnlockMatesUI> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        // RequireUi relies on the briefing being open, which holds because the state is entered
        // from that window's show event.
        Open<TutorialUnlockMatesUI>(
            {.Text = TextId::PopupBriefingMateTutorial, .Target = &RequireUi<BriefingUI>().MateLocator()});
    }

private:
    void OnWindowClosed() override {
        TryExecute(SetUnlockMateTutorialCompletedCommand());
        Finish();
    }
};

}  // namespace

UnlockBoostersTutorial::UnlockBoostersTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    // One tutorial covers all three boosters, so it stays active until the last of the flags is
    // set.
    ActivateUnless(Flags().UnlockBlastTutorialCompleted && Flags().UnlockStarTutorialCompleted &&
                   Flags().UnlockLightningTutorialCompleted);
}

void UnlockBoostersTutorial::OnEvent(const UIShowEvent& e) {
    if (!e.As<BriefingUI>()) return;

    const PlayerProgress& progress = _gameSession.PlayerProgress();
    // Picks the first booster that is unlocked and not yet introduced, so one briefing introduces
    // one booster at most. With BLAST done, STAR still locked and LIGHTNING unlocked, the loop
    // passes the first two and starts LIGHTNING.
    for (const BoosterRow& row : Boosters) {
        if (BoosterHelper::BoosterTutorialCompleted(progress, row.booster)) continue;
        if (BoosterHelper::IsBoosterUnlocked(progress, _gameSession.GameData, row.booster))
            return MoveTo<UnlockBoosterTutorialState>(row);
    }
}

UnlockMatesTutorial::UnlockMatesTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().UnlockMateTutorialCompleted);
}

void UnlockMatesTutorial::OnEvent(const UIShowEvent& e) {
    const auto* briefing = e.As<BriefingUI>();
    // The flag is checked again here because it may have been set since the constructor read it,
    // and the note must not return at the next briefing.
    if (!briefing || Flags().UnlockMateTutorialCompleted) return;

    const PlayerProgress& progress = _gameSession.PlayerProgress();
    // Both tutorials hear the same show event; giving way here keeps two notes from opening over
    // one briefing.
    if (BoosterHelper::IsBoosterTutorialNeeded(progress, _gameSession.GameData)) return;
    // The mates are asked for this level in particular. If none is available the flag stays unset,
    // and a later briefing can still start the tutorial.
    if (MateHelper::GetAvailableMates(progress, _gameSession.GameData, briefing->LevelStructure()).empty()) return;

    MoveTo<UnlockMatesTutorialState>();
}

}  // namespace Kavro
