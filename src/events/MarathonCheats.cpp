/*
 * Runs a cheat window that lists the active marathons and shows one row per stage of the chosen
 * one. Rows and selector do not touch the game themselves: they call the handlers the window gives
 * them, and the window turns those calls into commands for the command processor. Choosing a
 * marathon discards the rows and builds new ones from its configuration and saved counts. The
 * handlers hold a plain pointer to the window, so they are cleared before rows are replaced and
 * when the window is destroyed.
 */
#include "events/MarathonCheats.h"

#include <charconv>

#include "events/Marathon.h"
#include "events/MarathonCommands.h"
#include "events/SEManager.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(MarathonStageCheatSlot);
KAVRO_COMPONENT(MarathonCheatSelector);
KAVRO_COMPONENT(MarathonCheatsUI);

namespace {

// A whole number, or nothing for any other text.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to fill the whole text: "12" gives 12 and "-3" gives -3, but "12a", " 12" and
    // an empty text give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// Stages count from 0 in the handlers and from 1 on screen, so stage 0 reads "Stage 1". The
// handlers are looked up at each click and may therefore be set after this call.
void MarathonStageCheatSlot::Initialize(int stageId, int completedLevelsCount) {
    _stageId = stageId;
    _completedLevelsCount = completedLevelsCount;
    _stageNumText->InitializeConstant("Stage " + std::to_string(stageId + 1));
    _placeholder->InitializeConstant(std::to_string(completedLevelsCount));
    _applyLevelsButton->SetCallback(this, [this] { ApplyTypedCount(); });
    _completeButton->SetCallback(this, [this] {
        // Has to precede the handler, which writes the stage's full count into this same field
        // through SetCompletedLevelsCount.
        _completedLevelsInputField->SetText("0");
        if (OnComplete) OnComplete(_stageId, *this);
    });
    _resetButton->SetCallback(this, [this] {
        // The reset handler gets only the stage and not the row, so the row clears its own field.
        _completedLevelsInputField->SetText("0");
        if (OnReset) OnReset(_stageId);
    });
}

void MarathonStageCheatSlot::ApplyTypedCount() {
    const std::optional<int> count = WholeNumber(_completedLevelsInputField->Text());
    if (count && OnCompletedLevelsChange) OnCompletedLevelsChange(_stageId, *count);
}

void MarathonStageCheatSlot::SetCompletedLevelsCount(int count) {
    _completedLevelsCount = count;
    _completedLevelsInputField->SetText(std::to_string(count));
}

void MarathonCheatSelector::SetOptions(const std::vector<std::string>& options) {
    // The template stays hidden and serves only for cloning, which is why each copy is switched
    // on.
    _optionTemplate->GetNode().SetActive(false);
    _options->DestroyChildren();
    for (std::size_t i = 0; i < options.size(); ++i) {
        Node& copy = _optionTemplate->GetNode().Clone(_options.Get());
        copy.SetActive(true);
        auto& button = copy.Require<UniversalButton>();
        button.SetLocalizedText(std::vector<TextDataBase>{ConstTextData(options[i])});
        // Each button keeps its own copy of the index, which OnChosen reports as the position in
        // the options.
        const int index = static_cast<int>(i);
        button.SetCallback(this, [this, index] {
            if (OnChosen) OnChosen(index);
        });
    }
}

void MarathonCheatSelector::SetCaption(const std::string& caption) {
    _caption->InitializeConstant(caption);
}

void MarathonCheatsUI::Initialize() {
    _closeBtn->SetCallback(this, [this] { CloseUI(); });
    _marathonStates.clear();
    for (const auto& state : Session().PlayerProgress().OffersState.GetOffersByType<SEStateMarathon>())
        if (state->IsActive()) _marathonStates.push_back(state);
    // The options follow the order of _marathonStates, so the chosen index finds its state there.
    std::vector<std::string> options;
    for (const auto& state : _marathonStates) options.push_back(state->Id);
    _marathonSelector->SetOptions(options);
    _marathonSelector->SetCaption("");
    _marathonSelector->OnChosen = [this](int index) {
        const auto& state = _marathonStates.at(static_cast<std::size_t>(index));
        _marathonSelector->SetCaption(state->Id);
        PopulateStagesList(state);
    };
    _slotTemplate->GetNode().SetActive(false);
    _slots.clear();
    // Without an active marathon the caption stays empty and no rows are built.
    if (_marathonStates.empty()) return;
    _marathonSelector->SetCaption(_marathonStates.front()->Id);
    PopulateStagesList(_marathonStates.front());
}

void MarathonCheatsUI::PopulateStagesList(const std::shared_ptr<SEStateMarathon>& state) {
    _slotTemplate->GetNode().SetActive(false);
    // The old rows lose their handlers before their nodes are destroyed, so a late click on one no
    // longer reaches the window. _slots does not own the rows and is emptied with them.
    for (auto* slot : _slots) {
        slot->OnCompletedLevelsChange = nullptr;
        slot->OnComplete = nullptr;
        slot->OnReset = nullptr;
    }
    _slots.clear();
    // The template lies outside the rows' holder, so that emptying the holder keeps it.
    _slotsParent->DestroyChildren();
    _marathonState = state;
    _marathonId = state->Id;
    auto* manager = Session().Managers.TryGet<SEManager>();
    const auto model = manager ? manager->GetMarathonModel(_marathonId) : nullptr;
    // Without the manager or the model the number of stages is unknown, and the list stays empty.
    if (!model) return;
    const int stages = static_cast<int>(model->MarathonConfig()->MarathonStages.size());
    // The configuration decides the number of rows; a stage with no saved count shows 0.
    for (int stage = 0; stage < stages; ++stage) CreateSlot(stage, state->GetStageCompletedLevels(stage));
}

void MarathonCheatsUI::CreateSlot(int stage, int completed) {
    Node& copy = _slotTemplate->GetNode().Clone(_slotsParent.Get());
    // The column places the row.
    copy.SetActive(true);
    copy.SetScale(1);
    auto& slot = copy.Require<MarathonStageCheatSlot>();
    slot.Initialize(stage, completed);
    slot.OnCompletedLevelsChange = [this](int s, int count) { OnLevelsChange(s, count); };
    slot.OnComplete = [this](int s, MarathonStageCheatSlot& row) { OnComplete(s, row); };
    slot.OnReset = [this](int s) { OnReset(s); };
    _slots.push_back(&slot);
}

void MarathonCheatsUI::OnLevelsChange(int stage, int count) {
    Session().CommandProcessor().TryExecute(MarathonLevelsCompletedCheatCommand(_marathonId, stage, count));
}

void MarathonCheatsUI::OnComplete(int stage, MarathonStageCheatSlot& row) {
    auto* manager = Session().Managers.TryGet<SEManager>();
    const auto model = manager ? manager->GetMarathonModel(_marathonId) : nullptr;
    if (!model) return;
    // The full count is the stage's last level: with parts that end at 5 and 12, the command gets
    // 12.
    const int count = model->MarathonConfig()->GetTotalLevelsCount(stage);
    Session().CommandProcessor().TryExecute(MarathonLevelsCompletedCheatCommand(_marathonId, stage, count));
    row.SetCompletedLevelsCount(count);
}

void MarathonCheatsUI::OnReset(int stage) {
    Session().CommandProcessor().TryExecute(MarathonResetStageCheatCommand(_marathonId, stage));
}

void MarathonCheatsUI::OnDoDestroy() {
    UiBase::OnDoDestroy();
    // The selector may already be gone at this point, hence the test.
    if (_marathonSelector) _marathonSelector->OnChosen = nullptr;
}

}  // namespace Kavro
