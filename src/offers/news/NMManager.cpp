/*
 * Runs the in-game news messages, from spawning them out of the manifest to opening what they
 * point at. NMManager spawns and finishes messages and answers what the News tab should list,
 * while one NMModel per message decides on its visibility and reward. Changes to progress go
 * through commands, and the seen and reward events are sent only if their command succeeded. On
 * town entry the models may queue a forced-update window or a jump to the update's reward message;
 * those queue actions then call back into the model.
 */
#include "offers/news/NMManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/network/NetUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "offers/OfferTextKeys.h"
#include "offers/news/NewsMessageItem.h"
#include "platform/templates/Template.h"
#include "progress/commands/CommandProcessor.h"
#include "server/texts/LocaleManager.h"
#include "town/news/NewsMessagesUI.h"
#include "town/rateus/RateUs.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ForceUpdateUI);

namespace {

constexpr auto Channels = AnalyticsApiTypes::Standard;

void Send(std::string name, const AnalyticParams& params) {
    Analytics().SendEvent(AnalyticEventData(std::move(name), params), Channels);
}

// An absent target version is reported to analytics as an empty string.
std::string VersionText(const std::optional<Version>& version) {
    return version ? version->ToString() : "";
}

}  // namespace

namespace {

constexpr char NewsMessageItemPrefab[] = "Prefabs/UI/News/PREF_NewsMessageItem";

}  // namespace

NMModel::NMModel(GameSession& gameSession, std::shared_ptr<NMConfig> config, std::shared_ptr<NMStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _expiredBeforeGameSession(NMOfferHelper::IsNMExpired(OfferId(), gameSession.PlayerProgress().OffersState)) {
    Subscribe();
}

// A hard update stays out of the tab until the client has reached the target version; until then
// TryShowHardUpdate queues its window instead. Other types can always be listed.
bool NMModel::CanBeShownInNewsTab() const {
    return TypedState()->Type() != NewsType::HardUpdate || NMOfferHelper::IsUpdatedToTargetVersion(*TypedState());
}

// A collected reward ends the matter for every type. Otherwise a Reward message pays at once,
// while both update types pay only after the client has reached the target version. An Update is
// listed before that, but without a reward to collect.
bool NMModel::HasRewardToCollect() const {
    const NMStateData& state = *TypedState();
    if (state.IsRewardCollected()) return false;
    switch (state.Type()) {
        case NewsType::Reward: return true;
        case NewsType::HardUpdate: return CanBeShownInNewsTab();
        case NewsType::Update: return NMOfferHelper::IsUpdatedToTargetVersion(state);
        default: return false;
    }
}

Node& NMModel::GetNMIcon() {
    return OfferResources::GetPrefabInstance(_gameSession, BundleId(),
                                             ResourcesConfig.GetResourceName("PREF_NewsContent"));
}

Node& NMModel::GetNMPostUpdateIcon() {
    return OfferResources::GetPrefabInstance(_gameSession, BundleId(),
                                             ResourcesConfig.GetResourceName("PREF_PostUpdateNewsContent"));
}

void NMModel::SetSeen() {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    // A refused command stops everything after it: no event is sent and the offer is not started.
    // The offer is therefore started only by a message that was marked seen just now.
    if (!commands.TryExecute(SetNewsMessageSeenCommand(OfferId()))) return;
    Send("inboxSeen", {{"news_id", OfferId()}});
    commands.TryExecute(StartOfferCommand(OfferId()));
}

void NMModel::ApplyReward() {
    if (_gameSession.CommandProcessor().TryExecute(ApplyNMRewardCommand(OfferId(), TypedState(), TypedConfig())))
        Send("inboxReward", {{"news_id", OfferId()}});
}

// True if this message goes before the other: pinned ones first, then the later start. A pinned
// message started at 100 precedes an unpinned one from 200; between two unpinned ones, 200
// precedes 100. Equal messages give false both ways, as sorting requires.
bool NMModel::CompareTo(const NMModel& other) const {
    if (TypedConfig()->IsPinned() != other.TypedConfig()->IsPinned()) return TypedConfig()->IsPinned();
    return TypedState()->StartedSec > other.TypedState()->StartedSec;
}

void NMModel::OpenLink() {
    const Language language = LocaleManager::Instance().CurrentLanguage;
    const std::string& link = language == Language::ZH ? TypedConfig()->ChinaLinkURL() : TypedConfig()->LinkURL();
    GameLogger::Log(fmt::format("NMModel.OpenLink() language:{} linkURL:{}", EnumName(language), link));
    Send("inboxClick", {{"news_id", OfferId()}, {"url", link}});
    WebUtils::OpenURL(link);
}

// Both branches open the store; they differ in the event. A hard update reports the current and
// the target version, other messages report their id.
void NMModel::OpenStore() {
    if (TypedConfig()->Type() == NewsType::HardUpdate) {
        Send("ForceUpdateClick", {{"current_version", Constants::ClientVersion.ToString()},
                                  {"update_to_version", VersionText(TypedConfig()->AppVersionToUpdateTo())}});
    } else {
        Send("inboxDirect", {{"news_id", OfferId()}});
    }
    WebUtils::OpenURL(ApplicationStoreHelper::GetStoreAppUri());
}

// True as soon as a state is found for the referenced offer. Whether that state is finished is
// only logged here and doesn't change the answer.
bool NMModel::IsOfferActive() const {
    const auto state = NMOfferHelper::FindReferencedOffer(_gameSession.PlayerProgress().OffersState,
                                                          TypedConfig()->ReferencedOfferId(), true);
    GameLogger::Log("NMModel.IsOfferActive() ReferencedOfferId:" + TypedConfig()->ReferencedOfferId() +
                    " state:" + (state ? fmt::format("state.IsFinished:{}", state->IsFinished()) : "state:null"));
    return state != nullptr;
}

void NMModel::OpenOfferOrLink() {
    const auto state = NMOfferHelper::FindReferencedOffer(_gameSession.PlayerProgress().OffersState,
                                                          TypedConfig()->ReferencedOfferId(), true);
    GameLogger::Log("NMModel.OpenOfferOrLink() seState:" +
                    (state ? fmt::format("state.IsFinished:{}", state->IsFinished()) : std::string("state:null")));
    // With no state to open, the message falls back to its link, and none of the offer events
    // below are published.
    if (!state) return OpenLink();

    // The test for special events is a hook that may be unset. Without it each referenced offer is
    // taken for a pass.
    const bool isPass =
        !NMOfferHelper::ReferencedKinds().IsSpecialEvent || !NMOfferHelper::ReferencedKinds().IsSpecialEvent(*state);
    // This hook may be unset too, and the type then falls back to staged_default. For a pass the
    // value is worked out but not used.
    const SEType eventType = SETypeOf ? SETypeOf(*state) : SEType::staged_default;
    if (isPass) {
        GlobalEventManager::Publish(ShowBPClickedEvent{state->Id});
    } else {
        GlobalEventManager::Publish(ShowSEClickedEvent{state->Id, eventType});
    }
    GlobalEventManager::Publish(OfferOpenedFromNewsMessageEvent{});
    // An event is named by its kind, as the event it opens carries it, and a pass as "battle_pass".
    Send("inboxOffer", {{"news_id", OfferId()},
                        {"target_id", TypedConfig()->ReferencedOfferId()},
                        {"target_type", isPass ? std::string("battle_pass") : std::string(EnumName(eventType))}});
}

void NMModel::OnTownEnter() {
    // Reads and clears the flag in one step, so repeated town entries don't queue the same windows
    // again.
    if (!std::exchange(_isFirstTimeTownEnter, false)) return;
    TryShowHardUpdate();
    TryShowUpdateRewardMessage();
}

// Asks for the opposite of TryShowUpdateRewardMessage: this one needs a client below the target
// version, that one a client that has reached it. One entry thus queues at most one of the two for
// a message.
void NMModel::TryShowHardUpdate() {
    if (TypedState()->Type() == NewsType::HardUpdate && !NMOfferHelper::IsUpdatedToTargetVersion(*TypedState()))
        QueueInTown<ForceUpdatePopupAction>(OfferId(), _gameSession);
}

void NMModel::ShowHardUpdatePopup() {
    const Template prefab = OfferResources::GetUiPrefabFromBundle(
        _gameSession, BundleId(), ResourcesConfig.GetResourceName("PREF_UI_ForceUpdateUI"));
    OfferResources::GetOrCreateUi<ForceUpdateUI>(_gameSession, prefab).Initialize(OfferId(), TypedConfig());
}

void NMModel::TryShowUpdateRewardMessage() {
    const NMStateData& state = *TypedState();
    // Being seen is what ends this: once the message is marked seen, it is no longer queued, even
    // if its reward was not collected.
    if (!NMOfferHelper::IsSeen(state) && NMOfferHelper::IsNMUpdateType(state) &&
        NMOfferHelper::IsUpdatedToTargetVersion(state))
        QueueInTown<ForceUpdateRewardMessageAction>(OfferId(), _gameSession);
}

void NMModel::ShowHardUpdateRewardMessage() {
    auto* panel = UiManager::GetUI<SettingsUI>();
    if (!panel) return;
    // The tab is unfolded before its content is looked up. If the list is not found, the panel
    // stays open on the News tab without scrolling.
    panel->Unfold(SettingsTabType::News);
    if (auto* list = panel->FindContent<NewsMessagesUI>()) list->ScrollToMessage(OfferId());
}

NMManager::NMManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("news_message");
    SetCurrentGeneration(OfferGenerationsConfig::NM);
    SetOfferType(OfferType::NM);
}

void NMManager::TrySpawnNMOffers() {
    const OffersState& offers = _gameSession.PlayerProgress().OffersState;
    // Walks a copy, so the loop stays valid if a spawn changes _repositories. An entry whose
    // configuration is not there yet is skipped and asked about again on the next pass.
    for (const auto& repository : std::vector(_repositories)) {
        // A message spawns once, and the command's first check refuses one that has a state: asked here, it spares
        // building a command each second for each of a long manifest's messages.
        if (repository->HasConfig() && !offers.OfferStateExists(repository->Entry().Id()))
            TryExecute(SpawnNMCommand(repository->Entry(), repository->Config()));
    }
}

void NMManager::TryFinishExpiredOffers() {
    const OffersState& offers = _gameSession.PlayerProgress().OffersState;
    for (const auto& state : offers.GetActiveOffers<NMStateData>()) {
        // The command's own check, asked first: most messages of a long manifest are far from their end each second.
        if (NMOfferHelper::IsNMExpired(state->Id, offers)) TryExecute(FinishExpiredNMCommand(state->Id));
    }
}

// Spawning and finishing come first, so the models are asked about their windows after the set of
// messages has been brought up to date. They are walked as a copy in case the list changes on the
// way.
void NMManager::OnTownEnter() {
    TrySpawnNMOffers();
    TryFinishExpiredOffers();
    for (const auto& model : std::vector(_models)) model->OnTownEnter();
}

// Does the same upkeep as a town entry but doesn't call the models' OnTownEnter, so no window is
// queued from here.
void NMManager::UpdateOffers() {
    TrySpawnNMOffers();
    TryFinishExpiredOffers();
    for (const auto& model : _models) model->ClearFirstTimeTownEnter();
}

void NMManager::OnOfferStarted(const std::string& id) {
    GetModel(id);
}

// The requirement check answers Ok when the message had indeed expired before the session, so Ok
// becomes true.
bool NMManager::ExpiredBeforeGameSession(const NMModel& model) const {
    return RequirementChecks::NMExpiredBeforeGameSession(_gameSession.Managers, model.OfferId()) ==
           RequirementCheckResult::Ok;
}

// Counts a message only if the player could find it in the tab: an unseen hard update waiting for
// its new version doesn't count, nor does one that expired before the session.
bool NMManager::HasUnseenMessages() const {
    return std::ranges::any_of(_models, [this](const auto& model) {
        return model->CanBeShownInNewsTab() && !ExpiredBeforeGameSession(*model) &&
               !NMOfferHelper::IsSeen(*model->TypedState());
    });
}

// Visibility needs no separate test: HasRewardToCollect already makes it for hard updates, the one
// type that can be hidden.
bool NMManager::HasMessagesWithRewards() const {
    return std::ranges::any_of(_models, [this](const auto& model) {
        return !ExpiredBeforeGameSession(*model) && model->HasRewardToCollect();
    });
}

// Expiry is not asked here or in MessagesToShow, so a message may be listed and yet not count as
// unseen or as having a reward.
bool NMManager::HasMessagesToShow() const {
    return std::ranges::any_of(_models, [](const auto& model) { return model->CanBeShownInNewsTab(); });
}

std::vector<std::string> NMManager::MessagesToShow() const {
    std::vector<std::string> ids;
    for (const auto& model : SortedModels()) {
        if (model->CanBeShownInNewsTab()) ids.push_back(model->OfferId());
    }
    return ids;
}

std::string NMManager::ItemSizeKey(const std::string& messageId) const {
    return NewsMessageItem::SizeKey(_gameSession, messageId);
}

Node& NMManager::AddMessageItem(Node& list, Node& flightHolder, const std::string& messageId) {
    auto& item = ResourcesHelper::InstantiatePrefab<NewsMessageItem>(NewsMessageItemPrefab, &list);
    // The node is named after its message, and its position and scale are reset under the new
    // parent before the item fills itself.
    item.GetNode().SetName(messageId);
    item.GetNode().SetPosition(Vec2(0));
    item.GetNode().SetScale(Vec2(1));
    item.Initialize(_gameSession, flightHolder, messageId);
    return item.GetNode();
}

void NMManager::OnScrolledTo(Node& item) {
    // Nodes in the list that are not news messages are ignored.
    if (auto* message = item.Get<NewsMessageItem>()) message->ToggleFold();
}

std::vector<std::shared_ptr<NMModel>> NMManager::SortedModels() const {
    // Sorts a copy of the pointers, leaving the order of _models alone. The stable sort keeps
    // messages that compare equal in their existing order.
    auto sorted = _models;
    std::ranges::stable_sort(sorted, [](const auto& a, const auto& b) { return a->CompareTo(*b); });
    return sorted;
}

void ForceUpdateUI::Initialize(std::string nmId, std::shared_ptr<NMConfig> nmConfig) {
    // The id must be stored before the texts are set, because each text key is built from it.
    _nmId = std::move(nmId);
    _nmConfig = std::move(nmConfig);
    IniailizeTexts();
    _updateButton->SetCallback(this, [this] { OnUpdateButtonClicked(); });
    TweenIn();
    Send("ForceUpdateShow", {{"current_version", Constants::ClientVersion.ToString()},
                             {"update_to_version", VersionText(_nmConfig->AppVersionToUpdateTo())}});
}

void ForceUpdateUI::IniailizeTexts() {
    if (_title) _title->SetTextId(WithOfferId(TextId::NM_FORCE_UPDATE_TITLE, _nmId));
    _description->SetTextId(WithOfferId(TextId::NM_FORCE_UPDATE_DESCRIPTION, _nmId));
    _updateButton->SetLocalizedText(WithOfferId(TextId::NM_FORCE_UPDATE_BUTTON, _nmId));
}

// The model is looked up at the click, not kept by the window. The window stops reacting for a
// delay of 2 even if no model was found, so quick repeated taps don't open the store again and
// again. It then works once more, since the player may come back without having updated.
void ForceUpdateUI::OnUpdateButtonClicked() {
    if (const auto* manager = Session().Managers.TryGet<NMManager>()) {
        if (const auto model = manager->GetModel(_nmId)) model->OpenStore();
    }
    SetInteractable(false);
    MonoGameHelper::ExecuteAfter(&_delay, 2, [this] { SetInteractable(true); });
}

ForceUpdatePopupAction::ForceUpdatePopupAction(std::string nmId, GameSession& session) : BaseQueueAction(session) {
    // The model stays null if there is no manager, and DoExecute then completes at once, so the
    // queue is not held up.
    if (const auto* manager = session.Managers.TryGet<NMManager>()) _model = manager->GetModel(nmId);
}

void ForceUpdatePopupAction::DoExecute() {
    if (!_model) return Complete();
    // The local pointer keeps the model alive through the call, even if showing the window
    // releases this action.
    const auto model = _model;
    model->ShowHardUpdatePopup();
}

ForceUpdateRewardMessageAction::ForceUpdateRewardMessageAction(std::string nmId, GameSession& session)
    : WindowQueueAction(session) {
    if (const auto* manager = session.Managers.TryGet<NMManager>()) _model = manager->GetModel(nmId);
}

void ForceUpdateRewardMessageAction::DoExecute() {
    // Without the side panel's News tab there is nowhere to show the message.
    const auto* panel = UiManager::GetUI<SettingsUI>();
    // The panel and its tab are checked when the action runs, not when it is queued, as the screen
    // may have changed in between. If anything is lacking, the action completes without showing
    // the message.
    if (!_model || !panel || !panel->FindTab(SettingsTabType::News)) return Complete();
    const auto model = _model;
    model->ShowHardUpdateRewardMessage();
}

}  // namespace Kavro
