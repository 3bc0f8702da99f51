/*
 * Shows the help book, where choosing a mechanic in the list replaces the preview and its title. A
 * slot publishes BookInfoMechanicSelected, and the window answers with SelectMechanic, which
 * creates the preview prefab. The preview's animation events come back as
 * InfoBookPreviewAnimStateChanged and set the caption, so text and picture keep in step without a
 * timer. Returning to the game or turning the screen restarts the current preview.
 */
#include "match3/screens/help/MechanicTutorialUI.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/log/GameLogger.h"
#include "core/sound/SoundManager.h"
#include "core/utils/Parsing.h"
#include "match3/screens/common/ScreenParts.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Stage.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/player/AccountCommands.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(Match3MechanicPreviewUI);
KAVRO_COMPONENT(MechanicTutorialSlot);
KAVRO_COMPONENT(MechanicTutorialUI);

void Match3MechanicPreviewUI::Awake() {
    GetNode().Require<Animator>().EventFired.Add(this, [](const std::string& event) {
        // Splits at the first colon: "OnEnterFrame:1" gives "OnEnterFrame" and "1". Without a
        // colon, npos + 1 wraps to 0, so both parts hold the whole event. Operations other than
        // the two below are ignored.
        const size_t colon = event.find(':');
        const std::string operation = event.substr(0, colon), argument = event.substr(colon + 1);

        if (operation == "OnEnterFrame") {
            GlobalEventManager::Publish(InfoBookPreviewAnimStateChanged{CommonUtils::GetIntSafe(argument)});
        } else if (operation == "PlaySound") {
            SoundManager::Instance().Play(ParseEnum<SoundIds>(argument).value());
        }
    });
}

void MechanicTutorialSlot::Initialize(const Match3MechanicPreviewTemplate& mechanic, bool isUnlocked) {
    // Kept as a pointer, so the template must outlive the slot; the button's callback and the
    // window both read through it later.
    Template = &mechanic;
    GetNode().SetId("mechanic_" + mechanic.Id);

    _btn->SetIconWithNativeSize(ResourcesHelper::LoadSprite(mechanic.Icon, Constants::IconsAtlasPath));
    _btn->SetButtonEnabled(isUnlocked);
    _btn->SetCallback(this, [this] { GlobalEventManager::Publish(BookInfoMechanicSelected{Template->Id}); });
}

// Either signal may come before a page is chosen; RestartPreview then does nothing.
void MechanicTutorialUI::Awake() {
    Stage::PauseChanged().Add(this, [this](bool isPaused) {
        if (!isPaused) RestartPreview();
    });
    Stage::FocusChanged().Add(this, [this](bool hasFocus) {
        if (hasFocus) RestartPreview();
    });
}

void MechanicTutorialUI::Initialize(const std::optional<std::string>& mechanicToSelect) {
    GameSession& session = Session();
    const auto& mechanics = session.GameData.Templates().GetMatch3MechanicPreviewTemplates();

    _okButton->SetCallback(this, [this] { TweenOutAndClose(); });
    CloseOnDismiss();

    // Before the list is built, so that the new mechanic's button is enabled.
    if (mechanicToSelect) session.CommandProcessor().Execute(CompleteMatch3MechanicTutorialCommand(*mechanicToSelect));

    Node& list = _autoScroll->ScrollContent();
    list.DestroyChildren();
    for (const Match3MechanicPreviewTemplate& mechanic : mechanics) {
        auto& slot = CopySlot<MechanicTutorialSlot>(*_slotTemplate, list);
        slot.Initialize(mechanic,
                        session.PlayerProgress().TutorialsState.IsMatch3MechanicTutorialComplete(mechanic.Id));
        _slots[mechanic.Id] = slot;
    }

    // The slots must be in the map by now, and the scroll below needs the _currentSlot set here.
    // The argument of value_or is evaluated even when a mechanic is given, so an empty list throws
    // in both cases.
    SelectMechanic(mechanicToSelect.value_or(mechanics.at(0).Id));
    _autoScroll->Initialize();
    _autoScroll->Scroll(_currentSlot->GetNode(), 0);
    TweenIn();
}

void MechanicTutorialUI::SelectMechanic(const std::string& mechanicId) {
    GameLogger::Log("Show preview for: " + mechanicId);

    // An id without a slot throws here, before the current page is touched.
    const Handle<MechanicTutorialSlot> slot = _slots.at(mechanicId);
    // Pressing the chosen slot again leaves its preview running. RestartPreview empties
    // _currentSlot to get past this check.
    if (slot == _currentSlot) return;

    if (_currentSlot) _currentSlot->Deselect();
    _currentSlot = slot;
    slot->Select();
    _title->SetTextId(slot->Template->Name);
    // The captions come from the preview itself, as its animation reaches each phase.
    _preview->DestroyChildren();
    // Created last, when _currentSlot already points to the new page, so the first frame event
    // finds the right captions.
    ResourcesHelper::InstantiatePrefab(
        fmt::format("{}/{}", Constants::MechanicPreviewsPath, slot->Template->PreviewPrefabName), _preview.Get());
}

// The page is chosen anew, and its preview starts over from its first phase.
void MechanicTutorialUI::RestartPreview() {
    if (!_currentSlot) return;
    // Copied before the handle is emptied, as the id is reached through it.
    const std::string mechanicId = _currentSlot->Template->Id;
    _currentSlot->Deselect();
    _currentSlot = {};
    SelectMechanic(mechanicId);
}

// The preview goes with the window.
void MechanicTutorialUI::OnDoDestroy() {
    GameLogger::Log("BookInfoPopup.OnDoDestroy()");
}

void MechanicTutorialUI::OnEvent(const InfoBookPreviewAnimStateChanged& e) {
    // The frame number in the animation event is the caption's index, so a preview and its
    // Description must agree; at() throws for an index with no caption.
    _helpLabel->SetTextId(_currentSlot->Template->Description.at(e.Frame));
}

}  // namespace Kavro
