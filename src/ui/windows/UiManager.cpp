#include "ui/windows/UiManager.h"

#include <algorithm>
#include <map>
#include <ranges>

#include "core/files/ResourcesHelper.h"
#include "core/log/GameLogger.h"
#include "platform/base/Reset.h"
#include "platform/input/Input.h"

namespace Kavro {
namespace {

// A window takes itself off both lists when its node is destroyed, so the pointers never dangle.
std::vector<UiBase*> existingUIs, openedUIs;
std::map<std::type_index, Template> cachedUIPrefabs;

const ResetRegistration reset(ResetPhase::Services, [] {
    UiManager::Initilize();
    UiManager::ClearCachedPrefabs();
});

// A cutscene is meant to start over a main screen or a loading screen; anything else is worth a line in the log.
void NoteCutsceneOverWindow(const UiBase& opening) {
    const UiBase* active = UiManager::ActiveUI();
    if (TypeName(typeid(opening)) != "CutsceneUI" || !active || active->IsMainScreen()) return;

    const std::string& below = TypeName(typeid(*active));
    if (below == "GameLoadingUI" || below == "CurtainUI" || below == "BlockerUI") return;
    GameLogger::Log(fmt::format("Opening {} with ActiveUI = {}", opening.Name(), active->Name()), LogTag::UiManager);
}

}  // namespace

void UiManager::Initilize() {
    CurrentContext = UIContext::Town;
}

void UiManager::Dispose() {
    for (UiBase* ui : std::vector(existingUIs.rbegin(), existingUIs.rend())) ui->CloseUI();
    // Those that listeners have opened meanwhile go without a word, or the two could go on for ever.
    for (UiBase* ui : std::vector(existingUIs)) ui->GetNode().Destroy();
    CurrentContext = UIContext::Town;
}

Template UiManager::PrefabOf(const std::type_info& uiType, std::string_view path) {
    Template& cached = cachedUIPrefabs[uiType];
    if (!cached) {
        const std::string name = path.empty() ? "PREF_UI_" + TypeName(uiType) : std::string(path);
        cached = ResourcesHelper::LoadUIAsset(name);
        if (!cached) throw std::runtime_error("No template for the window " + TypeName(uiType));
    }
    return cached;
}

void UiManager::Open(WindowSession session, UiBase& ui) {
    try {
        ui.GetNode().KeepAcrossScenes();
        ui.OnCreate(session.Session);
        ui.OnCreationComplete();
    } catch (...) {
        ui.GetNode().Destroy();
        throw;
    }
}

UiBase* UiManager::ActiveUI() {
    // A main screen lies beneath every other window, also beneath one that opened before it: a reward that arrives
    // while the curtain is up is opened before the next screen is built.
    UiBase* screen = nullptr;
    for (UiBase* ui : openedUIs | std::views::reverse) {
        if (!ui->CanBeActiveNow()) continue;
        if (!ui->IsMainScreen()) return ui;
        if (!screen) screen = ui;
    }
    return screen;
}

const std::vector<UiBase*>& UiManager::ExistingUIs() {
    return existingUIs;
}

const std::vector<UiBase*>& UiManager::OpenedUIs() {
    return openedUIs;
}

bool UiManager::IsInputBlockedByUi() {
    return std::ranges::any_of(Input::Touches(), IsBlockedByUiInPosition, &Touch::position);
}

bool UiManager::IsBlockedByUiInPosition(Vec2 position) {
    return Input::IsOverCanvas(position);
}

void UiManager::AddPrefabToCache(std::type_index uiType, Template asset) {
    if (Template& cached = cachedUIPrefabs[uiType]; !cached) cached = std::move(asset);
}

void UiManager::ClearCachedPrefabs() {
    cachedUIPrefabs.clear();
}

void UiManager::AddToListExistingUIs(UiBase& ui) {
    existingUIs.push_back(&ui);
}

void UiManager::RemoveFromListExistingUIs(UiBase& ui) {
    std::erase(existingUIs, &ui);
}

void UiManager::AddToListOpenedUIs(UiBase& ui) {
    GameLogger::Log("AddToListOpenedUIs " + ui.Name(), LogTag::UiManager);
    NoteCutsceneOverWindow(ui);
    openedUIs.push_back(&ui);
}

// A window shown twice without a hide between is listed twice, and one hide takes it off once.
void UiManager::RemoveFromListOpenedUIs(UiBase& ui) {
    if (const auto entry = std::ranges::find(openedUIs, &ui); entry != openedUIs.end()) openedUIs.erase(entry);
}

void UiManager::ForgetDestroyed(UiBase& ui) {
    std::erase(existingUIs, &ui);
    std::erase(openedUIs, &ui);
}

}  // namespace Kavro
