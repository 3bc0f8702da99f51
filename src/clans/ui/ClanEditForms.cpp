/*
 * Runs the clan create and edit forms. Typing, arrows and logo picks write into a shared ClanModel
 * and then call UpdateState, which copies the model back into the controls and sets the action
 * button by the length of the name. A panel gives one model to a portrait and a landscape form, so
 * a turn of the screen keeps what was entered. The action checks the name again before the derived
 * view calls the clans manager. Initialize has to come first, since the handlers use the model,
 * manager and session that it stores.
 */
#include "clans/ui/ClanEditForms.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanJoin.h"
#include "clans/ui/ClanUiText.h"
#include "core/device/DeviceHelper.h"
#include "core/utils/Strings.h"
#include "platform/controls/TextField.h"
#include "platform/draw/Image.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ClanCreateView);
KAVRO_COMPONENT(ClanEditView);
KAVRO_COMPONENT(ClanCreatePanel);
KAVRO_COMPONENT(ClanEditPanel);
KAVRO_COMPONENT(ClanEditUI);
KAVRO_COMPONENT(ClanLogoView);
KAVRO_COMPONENT(ClanChooseLogoUI);

namespace {

// In seconds: an error fades in for 0.25, stays for 2 and fades out for 0.25, so it is gone after
// 2.5. The factor 4 in Update is 1 / ErrorFade and has to change with it.
constexpr float ErrorFade = 0.25f, ErrorShown = 2;

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é" is the
// bytes C3 A9: C3 counts and A9 does not, so the result is 1 where size() would give 2.
int CodePoints(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

// The search gives npos for an empty text or one of spaces alone; substr would throw on that
// position, so the result is an empty string instead.
std::string WithoutLeadingSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Cuts the space character alone; tabs and line breaks at either end stay.
std::string TrimSpaces(std::string_view text) {
    std::string trimmed = WithoutLeadingSpaces(text);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    return trimmed;
}

// Width over height, the measure that the scale points use: 1080 by 1920 gives 0.5625. A height of
// zero gives 1 in place of a division by zero.
float Aspect() {
    const Vec2 size = Screen::Size();
    return size.y > 0 ? size.x / size.y : 1;
}

}  // namespace

// The default points stay unless the template has the attribute. Commas become spaces, so the
// stream yields one pair at a time, and a piece without a colon is skipped. The pairs must be
// written by ascending aspect, because ScaleForAspect searches from the front, and both sides must
// be numbers, since std::stof throws otherwise.
void BaseClanEditView::Configure(const TemplateElement& element) {
    // "0.4:0.9, 0.75:1": the scale at each width over height.
    std::string curve;
    if (!element.Read("scaleByAspect", curve)) return;
    _scaleByAspectRatio.clear();
    std::istringstream points(Strings::Replace(curve, ",", " "));
    for (std::string point; points >> point;) {
        const auto colon = point.find(':');
        if (colon == std::string::npos) continue;
        _scaleByAspectRatio.emplace_back(std::stof(point.substr(0, colon)), std::stof(point.substr(colon + 1)));
    }
}

// Interpolates between the two points around the aspect and holds the end scales outside them.
// With the default points, 0.575 lies halfway between 0.4 and 0.75, so the scale is 0.9 + 0.1 *
// 0.175 / 0.35 = 0.95; an aspect of 0.3 gives 0.9 and one of 3 gives 1.
float BaseClanEditView::ScaleForAspect(float aspect) const {
    if (_scaleByAspectRatio.empty()) return 1;
    if (aspect <= _scaleByAspectRatio.front().first) return _scaleByAspectRatio.front().second;
    for (std::size_t i = 1; i < _scaleByAspectRatio.size(); ++i) {
        const auto [a0, s0] = _scaleByAspectRatio[i - 1];
        const auto [a1, s1] = _scaleByAspectRatio[i];
        if (aspect <= a1) return a1 > a0 ? s0 + (s1 - s0) * (aspect - a0) / (a1 - a0) : s1;
    }
    return _scaleByAspectRatio.back().second;
}

void BaseClanEditView::Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& model) {
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _clanModel = model;
    _nameText->SetTextId(TextId::ClanNameText);
    _descriptionText->SetTextId(TextId::ClanDescriptionText);
    _logoText->SetTextId(TextId::ClanCreateLogoText);
    _typeText->SetTextId(TextId::ClanType);
    _levelText->SetTextId(TextId::ClanCreateMinLevel);

    const bool readonly = IsClanNameReadonly();
    _name->GetNode().SetInteractable(!readonly);
    _locked->SetActive(readonly);
    _name->SetCharacterLimit(ClanNameMaxLength);
    _description->SetCharacterLimit(ClanDescriptionMaxLength);
    _levelValue->SetCharacterLimit(ClanLevelMaxLength);

    _name->Changed.Add(this, [this](const std::string& value) { OnNameValueChanged(value); });
    _name->EndedEditing.Add(this, [this](const std::string& value) { OnNameEditEnd(value); });
    _description->EndedEditing.Add(this, [this](const std::string& value) { OnDescriptionEditEnd(value); });
    _levelValue->EndedEditing.Add(this, [this](const std::string& value) { OnLevelEditEnd(value); });
    _name->SetFilter([this](std::u32string_view, int, char32_t c) { return OnValidateNameInput(c); });
    _description->SetFilter([this](std::u32string_view, int, char32_t c) { return OnValidateDescriptionInput(c); });
    // Digits alone pass, so with the limit of four characters a typed level is at most 9999.
    _levelValue->SetFilter([](std::u32string_view, int, char32_t c) { return c >= U'0' && c <= U'9'; });

    _changeLogoButton->SetLocalizedText(TextId::ClansDetailsChange);
    _changeLogoButton->SetCallback(this, [this] { OnEditLogo(); });
    _prevTypeButton->SetCallback(this, [this] { ToggleClanType(); });
    _nextTypeButton->SetCallback(this, [this] { ToggleClanType(); });
    _prevLevelButton->SetCallback(this, [this] { PrevLevelAmount(); });
    _nextLevelButton->SetCallback(this, [this] { NextLevelAmount(); });
    ActionButton().SetCallback(this, [this] { OnActionClick(); });
    // Stands in for the action button while the name is too short. Its tap takes the same path,
    // where the name check stops it and shows the reason.
    _disabledClickableActionButton->SetCallback(this, [this] { OnActionClick(); });
    _lockRoot->SetCallback(this, [this] { HideError(); });
    HideError();

    // A new clan arrives with a level of 0 and is raised here to the first step, 35.
    if (_clanModel->MinLevel < _levels.front()) _clanModel->MinLevel = _levels.front();
    const int userLevel = _clansManager->ClansUserLevel();
    // A player above the last step gets their own level as one more step, for example 3200 after
    // 3000. Appending it keeps the list ascending, which the arrows and the clamp rely on; a
    // second call at the same level adds nothing.
    if (userLevel > _levels.back() && std::ranges::find(_levels, userLevel) == _levels.end())
        _levels.push_back(userLevel);
    UpdateState();
}

// Measures the model's name, not the field's text, so the model has to be up to date before the
// call. Invalid characters are removed first and do not count towards the minimum.
bool BaseClanEditView::NameIsLongEnough() const {
    return CodePoints(ClansHelper::RemoveInvalidClanNameChars(_clanModel->Name, false)) >= ClanNameMinLength;
}

// Does nothing until Initialize has set a model, so an early HandleOrientation passes through
// without harm.
void BaseClanEditView::UpdateState() {
    if (!_clanModel) return;
    // The description and the level are taken into the model only at the end of their editing: a field being typed in
    // keeps what is typed when something else refreshes the form (a turn of the screen, the other view's change).
    if (!_name->IsFocused() || _name->Text() != _clanModel->Name) _name->SetText(_clanModel->Name);
    if (!_description->IsFocused()) _description->SetText(_clanModel->Description);
    if (!_levelValue->IsFocused()) _levelValue->SetText(std::to_string(_clanModel->MinLevel));
    _typeValue->SetTextId(_clanModel->IsPrivate ? TextId::ClanPrivate : TextId::ClanPublic);
    ClanUiText::ShowLogo(*_logo, _clanModel->LogoId);
    const bool enabled = NameIsLongEnough();
    ActionButton().SetButtonEnabled(enabled);
    _disabledClickableActionButton->GetNode().SetActive(!enabled);
}

// Refreshes the controls as well as the scale, because the other form may have changed the shared
// model while this one was hidden.
void BaseClanEditView::HandleOrientation() {
    GetNode().SetScale(ScaleForAspect(Aspect()));
    UpdateState();
}

bool BaseClanEditView::OnValidateNameInput(char32_t addedChar) const {
    return ClansHelper::AreValidChar(addedChar);
}

bool BaseClanEditView::OnValidateDescriptionInput(char32_t addedChar) const {
    return ClansHelper::AreValidChar(addedChar);
}

// Leading spaces are dropped at once, and UpdateState then puts the shortened name back even into
// the focused field, because the two texts differ. Trailing spaces stay for now, or the space in
// "My Clan" could not be typed.
void BaseClanEditView::OnNameValueChanged(const std::string& value) {
    _clanModel->Name = WithoutLeadingSpaces(value);
    UpdateState();
}

// The cleaned name goes into the model before the check, because the length test reads it from
// there and not from the argument. The check's result then replaces it: the same name, or the
// field's text with bad words filtered.
void BaseClanEditView::OnNameEditEnd(const std::string& value) {
    _clanModel->Name = ClansHelper::RemoveInvalidClanNameChars(TrimSpaces(value), true);
    std::string result;
    CheckForNameRestrictions(_clanModel->Name, result);
    _clanModel->Name = result;
    UpdateState();
}

// Tests the length first, then bad words, and shows an error for the first problem found. A short
// name is handed back as given, so the player can add to it. The word filter works on the field's
// text rather than on the argument, and a difference between its result and that text counts as a
// problem.
bool BaseClanEditView::CheckForNameRestrictions(const std::string& value, std::string& resultValue) {
    resultValue = value;
    if (!NameIsLongEnough()) {
        ShowError(UILocalizedTextData::CreateConstReplace1SimpleIdText(TextId::ClanEditNameLengthError, "{0}",
                                                                       std::to_string(ClanNameMinLength)));
        return true;
    }
    const std::string typed = _name->Text();
    const std::string filtered = ClansHelper::RemoveBadWords(typed);
    if (filtered == typed) return false;
    ShowError(UILocalizedTextData(TextId::ClanCreateAlertCensoredName));
    resultValue = filtered;
    return true;
}

void BaseClanEditView::OnDescriptionEditEnd(const std::string& value) {
    _clanModel->Description = ClansHelper::RemoveInvalidClanDescriptionChars(value);
    UpdateState();
}

// Takes the number if the whole text parses; it need not be one of the steps. For a player of
// level 120, 400 becomes 120, 70 stays 70 and 5 becomes 35. The first step wins over the player's
// level, so at level 20 the result is 35. Empty text leaves the model alone, and the refresh
// writes the old level back if the field is no longer focused.
void BaseClanEditView::OnLevelEditEnd(const std::string& value) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc() && end == value.data() + value.size() && !value.empty())
        _clanModel->MinLevel =
            std::max(_levels.front(), std::min({_clansManager->ClansUserLevel(), _levels.back(), number}));
    UpdateState();
}

// Searches from the highest step down for the first one below the present level: 120 goes to 100,
// while 35 stays because nothing is lower.
void BaseClanEditView::PrevLevelAmount() {
    for (auto step = _levels.rbegin(); step != _levels.rend(); ++step) {
        if (*step < _clanModel->MinLevel) {
            _clanModel->MinLevel = *step;
            UpdateState();
            return;
        }
    }
}

// The player's own level is the ceiling. At level 120, a minimum of 100 finds the step 250 and is
// cut to 120; the next tap shows the error instead.
void BaseClanEditView::NextLevelAmount() {
    const int userLevel = _clansManager->ClansUserLevel();
    if (_clanModel->MinLevel >= userLevel) {
        ShowError(UILocalizedTextData(TextId::ClanCreateAlertMaxLevel));
        return;
    }
    const auto next = std::ranges::find_if(_levels, [this](int step) { return step > _clanModel->MinLevel; });
    if (next == _levels.end()) return;
    _clanModel->MinLevel = std::min(*next, userLevel);
    UpdateState();
}

// Both type arrows lead here, since with two types the previous and the next one are the same.
void BaseClanEditView::ToggleClanType() {
    _clanModel->IsPrivate = !_clanModel->IsPrivate;
    UpdateState();
}

// The popup writes the accepted logo into this same model and then calls back, so a refresh is
// enough to show it.
void BaseClanEditView::OnEditLogo() {
    UiManager::GetOrCreateUi<ClanChooseLogoUI>(*_gameSession).Initialize(_clanModel, {this, [this] { UpdateState(); }});
}

// The tap can come while the name is still too short or has bad words in it. Then the name to keep
// goes into the form and nothing is sent; the player has to tap again.
void BaseClanEditView::OnActionClick() {
    std::string result;
    if (CheckForNameRestrictions(_clanModel->Name, result)) {
        _clanModel->Name = result;
        UpdateState();
        return;
    }
    HandleActionClick();
}

// Hides a message that is still up, so that the new one starts from alpha 0 with its time at zero.
void BaseClanEditView::ShowError(const UILocalizedTextData& text) {
    HideError();
    _lockRoot->GetNode().SetAlpha(0);
    _lockRoot->GetNode().SetActive(true);
    _lockText->Initialize(text);
    _errorTime = 0;
}

void BaseClanEditView::HideError() {
    _errorTime.reset();
    _lockRoot->GetNode().SetActive(false);
}

bool BaseClanEditView::IsErrorShown() const {
    return _lockRoot->GetNode().IsActiveSelf();
}

void BaseClanEditView::Update() {
    if (!_errorTime) return;
    const float t = *_errorTime;
    if (t >= 2 * ErrorFade + ErrorShown) {
        HideError();
        return;
    }
    const float fadeOut = t - ErrorFade - ErrorShown;
    _lockRoot->GetNode().SetAlpha(t < ErrorFade ? 4 * t : fadeOut > 0 ? 1 - 4 * fadeOut : 1);
    *_errorTime += Time.deltaTime;
}

void ClanCreateView::Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& model) {
    _createButton->SetLocalizedText(TextId::ClanMainActionCreateButton);
    BaseClanEditView::Initialize(gameSession, model);
}

// The form stays as it is after the call; nothing here waits for the answer.
void ClanCreateView::HandleActionClick() {
    _clansManager->CreateClan(_clanModel);
}

// The form edits the model in place, so the starting values are copied here for IsValuesChanged to
// compare with.
void ClanEditView::Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& model) {
    _initialName = model->Name;
    _initialDescription = model->Description;
    _initialLogoId = model->LogoId;
    _initialIsPrivate = model->IsPrivate;
    _initialMinLevel = model->MinLevel;
    _editButton->SetLocalizedText(TextId::ClanMainActionDoneButton);
    BaseClanEditView::Initialize(gameSession, model);
}

bool ClanEditView::IsValuesChanged() const {
    return _clanModel->Name != _initialName || _clanModel->Description != _initialDescription ||
           _clanModel->LogoId != _initialLogoId || _clanModel->IsPrivate != _initialIsPrivate ||
           _clanModel->MinLevel != _initialMinLevel;
}

// Without a change no edit is requested, but the popup closes in both cases.
void ClanEditView::HandleActionClick() {
    if (IsValuesChanged()) _clansManager->EditClan(_clanModel);
    if (auto* popup = UiManager::GetUI<ClanEditUI>()) popup->TweenOutAndClose();
}

// Passes the same model to both forms. It does not decide which one is visible, so
// HandleOrientation has to follow.
template <class T>
void BaseClanEditPanel<T>::InitializeInternal(GameSession& gameSession, const std::shared_ptr<ClanModel>& model) {
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _vertical->Initialize(gameSession, model);
    _horizontal->Initialize(gameSession, model);
    InitializeUser();
}

template <class T>
void BaseClanEditPanel<T>::InitializeUser() {
    _userCard->InitializeUser(*_gameSession);
}

// The hidden form is refreshed too, so both agree with the model whichever is shown next.
template <class T>
void BaseClanEditPanel<T>::HandleOrientation() {
    const bool landscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _vertical->GetNode().SetActive(!landscape);
    _horizontal->GetNode().SetActive(landscape);
    _vertical->HandleOrientation();
    _horizontal->HandleOrientation();
}

template <class T>
T& BaseClanEditPanel<T>::Shown() const {
    return DeviceHelper::Orientation() == MobileOrientation::Landscape ? *_horizontal : *_vertical;
}

// The member definitions are in this source file, so users of the header link against these two
// instantiations; a panel over another view type needs its own line. They come after the
// definitions because an explicit instantiation covers the members defined by that point.
template class BaseClanEditPanel<ClanCreateView>;
template class BaseClanEditPanel<ClanEditView>;

// Starts a new clan under a temporary id with a random logo. The forms get the model before
// HandleOrientation shows one of them.
void ClanCreatePanel::Initialize(GameSession& gameSession) {
    auto model = std::make_shared<ClanModel>();
    model->IsPrivate = false;
    model->Id = ClansManager::CreatedClanTempId;
    model->MinLevel = 0;
    model->LogoId = ClansHelper::GetRandomLogoId();
    InitializeInternal(gameSession, model);
    _initialized = true;
    HandleOrientation();
}

// Enabling can come before Initialize, when the forms have no model yet. Later it picks the form
// for the orientation that the screen has by then.
void ClanCreatePanel::OnEnable() {
    if (_initialized) HandleOrientation();
}

// The form works on a separate model, so closing it without its action leaves the player's clan as
// it was. Id and country are set explicitly after the merge. Without a clan the model keeps its
// default values.
void ClanEditPanel::Initialize(GameSession& gameSession) {
    auto model = std::make_shared<ClanModel>();
    if (const auto clan = gameSession.PlayerProgress().ClansState.ClanModel()) {
        model->Merge(*clan);
        model->Id = clan->Id;
        model->Country = clan->Country;
    }
    InitializeInternal(gameSession, model);
}

// The header logo comes from the player's stored clan, not from the model being edited, so a pick
// in the form does not change it.
void ClanEditUI::Initialize() {
    if (const auto clan = Session().PlayerProgress().ClansState.ClanModel())
        ClanUiText::ShowLogo(*_clanLogo, clan->LogoId);
    _editPanel->Initialize(Session());
    TweenIn();
    HandleOrientation();
    CloseOnDismiss();
    // Only the close button and the back key put the form away; a tap beside it does nothing.
    if (_blackVeil) _blackVeil->SetCallback(this, [] {});
}

void ClanEditUI::HandleOrientation() {
    const bool landscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _headerBackVertical->SetActive(!landscape);
    _headerBackHorizontal->SetActive(landscape);
    _editPanel->HandleOrientation();
}

// The callback receives the view itself, from which the popup reads the id and which it compares
// with the others.
void ClanLogoView::Initialize(int logoId, Callback<ClanLogoView&> clicked) {
    _logoId = logoId;
    _clicked = std::move(clicked);
    _selected->SetActive(false);
    ClanUiText::ShowLogo(*_image, logoId);
    _button->SetCallback(this, [this] { _clicked(*this); });
}

void ClanLogoView::SetSelected(bool selected) {
    _selected->SetActive(selected);
}

// May run again on a popup that already exists, so the earlier logos are destroyed first;
// otherwise the grid would hold them twice.
void ClanChooseLogoUI::Initialize(const std::shared_ptr<ClanModel>& model, Callback<> callback) {
    _clanModel = model;
    _callback = std::move(callback);
    _title->SetTextId(TextId::ClansSelectLogoTitle);
    _description->SetTextId(TextId::ClansSelectLogoDescription);
    _accept->SetLocalizedText(TextId::ClansSelectLogoAccept);
    _accept->SetCallback(this, [this] { OnAcceptClicked(); });
    CloseOnDismiss();

    _logoTemplate->GetNode().SetActive(false);
    // Starts from the model's logo, so accepting without a pick keeps it.
    _selectedLogoId = model->LogoId;
    for (const Handle<ClanLogoView>& view : _logoViews)
        if (view) view->GetNode().Destroy();
    _logoViews.clear();
    // Both end ids are included. A copy is set up first and made active last.
    for (int id = ClansHelper::ClanMinLogoId; id <= ClansHelper::ClanMaxLogoId; ++id) {
        Node& node = _logoTemplate->GetNode().Clone(&*_logosContainer);
        node.SetId("logo_" + std::to_string(id));
        auto& view = node.Require<ClanLogoView>();
        view.Initialize(id, {this, [this](ClanLogoView& picked) { OnLogoSelected(picked); }});
        view.SetSelected(id == model->LogoId);
        node.SetActive(true);
        _logoViews.emplace_back(view);
    }
    TweenIn();
}

// Compares addresses, so the picked view gets the mark and the others lose theirs. The model is
// left alone until the player accepts.
void ClanChooseLogoUI::OnLogoSelected(ClanLogoView& view) {
    for (const Handle<ClanLogoView>& logo : _logoViews)
        if (logo) logo->SetSelected(&*logo == &view);
    _selectedLogoId = view.LogoId();
}

// The model gets the logo before the callback runs, because the form's refresh reads it from
// there. The callback is taken out of the member first, so a second tap cannot run it again.
void ClanChooseLogoUI::OnAcceptClicked() {
    TweenOutAndClose();
    _clanModel->LogoId = _selectedLogoId;
    const Callback<> callback = std::exchange(_callback, {});
    callback();
}

}  // namespace Kavro
