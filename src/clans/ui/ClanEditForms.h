// One form for a clan's name, description, logo, type and lowest level, used twice: as the create tab of the window of
// a player without a clan, and as the leader's edit popup. A panel holds a copy of the form for tall screens and one
// for wide screens over one clan model; the logo is picked in a popup of its own. The form edits only its model: the
// action hands it to the clans manager.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clans/ui/ClanJoin.h"
#include "platform/controls/TextField.h"
#include "platform/draw/Image.h"
#include "progress/clans/ClanModel.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class ClansManager;
class GameSession;
class Image;
class Label;
class LocalizedText;
class TextField;
class UniversalButton;
class ClanUserCard;
struct ClanModel;

// Keeps the fields, checks and error overlay that creating and editing have in common. A derived
// view supplies the action button, says whether the name is locked and sends the model. The input
// handlers use the model, manager and session without a check, so they must not run before
// Initialize.
class BaseClanEditView : public Component {
public:
    // In code points, and tested by NameIsLongEnough; the maximum lengths below are set as limits
    // on the text fields.
    static constexpr int ClanNameMinLength = 3;
    static constexpr int ClanNameMaxLength = 14;
    static constexpr int ClanDescriptionMaxLength = 60;
    // Four digits are enough for the highest fixed step, 3000.
    static constexpr int ClanLevelMaxLength = 4;

    // The base Initialize and UpdateState call this, so the button has to be available before
    // either runs.
    virtual UniversalButton& ActionButton() const = 0;
    virtual bool IsClanNameReadonly() const = 0;
    // An override has to call this version, which stores the model and connects the controls.
    virtual void Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& model);
    virtual void HandleActionClick() = 0;

    void UpdateState();
    void HandleOrientation();
    /// Whether a typed character may go into the name, or into the description.
    bool OnValidateNameInput(char32_t addedChar) const;
    bool OnValidateDescriptionInput(char32_t addedChar) const;
    void OnNameValueChanged(const std::string& value);
    void OnNameEditEnd(const std::string& value);
    void OnDescriptionEditEnd(const std::string& value);
    void OnLevelEditEnd(const std::string& value);
    /// True when it found a problem; `resultValue` is the name to keep.
    bool CheckForNameRestrictions(const std::string& value, std::string& resultValue);
    void OnEditLogo();
    void ToggleClanType();
    void PrevLevelAmount();
    void NextLevelAmount();
    void OnActionClick();
    void ShowError(const UILocalizedTextData& text);
    void HideError();

    // In ascending order; the last entry can be the player's own level.
    const std::vector<int>& Levels() const { return _levels; }
    // Dereferences the model, so it is valid only after Initialize.
    const ClanModel& Model() const { return *_clanModel; }
    bool IsErrorShown() const;

protected:
    void Configure(const TemplateElement& element) override;
    // A message that was up when the form was hidden does not come back with it.
    void OnEnable() override { HideError(); }

    // Shared with the form for the other orientation and with the logo popup. A change made by one
    // shows in another when that one refreshes.
    std::shared_ptr<ClanModel> _clanModel;
    ClansManager* _clansManager = nullptr;
    GameSession* _gameSession = nullptr;

private:
    void Update() override;
    bool NameIsLongEnough() const;
    float ScaleForAspect(float aspect) const;

    Ref<LocalizedText> _nameText{this, "nameLabel"};
    Ref<TextField> _name{this, "nameField"};
    Ref<LocalizedText> _descriptionText{this, "descriptionLabel"};
    Ref<TextField> _description{this, "descriptionField"};
    Ref<LocalizedText> _logoText{this, "logoLabel"};
    Ref<Image> _logo{this, "logo"};
    Ref<UniversalButton> _changeLogoButton{this, "changeLogo"};
    Ref<LocalizedText> _typeText{this, "typeLabel"};
    Ref<LocalizedText> _typeValue{this, "typeValue"};
    Ref<UniversalButton> _prevTypeButton{this, "prevType"};
    Ref<UniversalButton> _nextTypeButton{this, "nextType"};
    // Active while the name cannot be edited, as in the edit form.
    Ref<Node> _locked{this, "nameLocked"};
    Ref<LocalizedText> _levelText{this, "levelLabel"};
    Ref<TextField> _levelValue{this, "levelField"};
    Ref<UniversalButton> _prevLevelButton{this, "prevLevel"};
    Ref<UniversalButton> _nextLevelButton{this, "nextLevel"};
    // The error overlay is itself a button: a tap on it puts the message away before its time is
    // up.
    Ref<UniversalButton> _lockRoot{this, "error"};
    Ref<LocalizedText> _lockText{this, "errorText"};
    // Active exactly when UpdateState disables the action button, so that a tap can still explain
    // what is wrong.
    Ref<UniversalButton> _disabledClickableActionButton{this, "disabledAction"};

    // Width over height, and the form's scale there; between two points the scale runs straight.
    std::vector<std::pair<float, float>> _scaleByAspectRatio{{0.4f, 0.9f}, {0.75f, 1.0f}, {2.5f, 1.0f}};
    // The stops of the level arrows, which have to ascend. The first is also the lowest level the
    // form accepts; a typed level may lie between two stops.
    std::vector<int> _levels{35, 50, 100, 250, 500, 1000, 1500, 2000, 2500, 3000};
    // Seconds since the error appeared; empty while none is shown, and then Update returns at
    // once.
    std::optional<float> _errorTime;
};

class ClanCreateView : public BaseClanEditView {
public:
    UniversalButton& ActionButton() const override { return *_createButton; }
    bool IsClanNameReadonly() const override { return false; }
    void Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& model) override;
    void HandleActionClick() override;

private:
    Ref<UniversalButton> _createButton{this, "action"};
};

// Locks the name but still runs the name check on its action, and skips the request if no value
// differs from the start.
class ClanEditView : public BaseClanEditView {
public:
    UniversalButton& ActionButton() const override { return *_editButton; }
    bool IsClanNameReadonly() const override { return true; }
    void Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& model) override;
    void HandleActionClick() override;
    bool IsValuesChanged() const;

private:
    Ref<UniversalButton> _editButton{this, "action"};
    // The model's values as Initialize found them. A new editable value needs a copy here and a
    // comparison in IsValuesChanged.
    std::string _initialName, _initialDescription;
    int _initialLogoId = 0;
    bool _initialIsPrivate = false;
    int _initialMinLevel = 0;
};

// Switches between two forms of type T by orientation. T has to offer Initialize with a session
// and a model, and HandleOrientation. The members are defined in the source file, so a new T must
// be instantiated there.
template <class T>
class BaseClanEditPanel : public Component {
public:
    void HandleOrientation();
    T& Vertical() const { return *_vertical; }
    T& Horizontal() const { return *_horizontal; }
    /// The form that the screen shows now.
    T& Shown() const;

protected:
    // Derived panels call this first: it stores the session that InitializeUser needs and gives
    // both forms their model.
    void InitializeInternal(GameSession& gameSession, const std::shared_ptr<ClanModel>& editableClanModel);
    void InitializeUser();

private:
    Ref<T> _vertical{this, "portraitForm"};
    Ref<T> _horizontal{this, "landscapeForm"};
    Ref<ClanUserCard> _userCard{this, "userCard"};
    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
};

// Chooses its form at the end of Initialize and again when enabled, so a turn made while it was
// hidden is caught up with.
class ClanCreatePanel : public BaseClanEditPanel<ClanCreateView> {
public:
    void Initialize(GameSession& gameSession);

private:
    void OnEnable() override;
    // Set once the forms have their model; until then OnEnable does nothing.
    bool _initialized = false;
};

// Leaves the choice of the visible form to its popup, which calls HandleOrientation after
// Initialize.
class ClanEditPanel : public BaseClanEditPanel<ClanEditView> {
public:
    void Initialize(GameSession& gameSession);
};

// Wraps the edit panel in a popup with a header for each orientation. The edit view closes it
// after its action.
class ClanEditUI : public UIPopupBase {
public:
    void Initialize();
    void HandleOrientation();

private:
    // Switches the header and the form together when the screen turns.
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }

    Ref<Node> _headerBackVertical{this, "headerPortrait"};
    Ref<Node> _headerBackHorizontal{this, "headerLandscape"};
    Ref<ClanEditPanel> _editPanel{this, "editPanel"};
    Ref<Image> _clanLogo{this, "headerLogo"};
};

// One logo in the grid. It reports its taps and shows its mark, but the popup decides which logo
// is selected.
class ClanLogoView : public Component {
public:
    void Initialize(int logoId, Callback<ClanLogoView&> clicked);
    void SetSelected(bool selected);
    int LogoId() const { return _logoId; }

private:
    Ref<Image> _image{this, "logoImage"};
    Ref<Node> _selected{this, "selected"};
    Ref<UniversalButton> _button{this, ""};
    Callback<ClanLogoView&> _clicked;
    int _logoId = 0;
};

// Keeps the pick apart from the model until the player accepts, so closing the popup another way
// drops it.
class ClanChooseLogoUI : public UIPopupBase {
public:
    void Initialize(const std::shared_ptr<ClanModel>& model, Callback<> callback);
    void OnLogoSelected(ClanLogoView& view);
    void OnAcceptClicked();

    int SelectedLogoId() const { return _selectedLogoId; }

private:
    Ref<LocalizedText> _description{this, "description"};
    Ref<UniversalButton> _accept{this, "accept"};
    Ref<Node> _logosContainer{this, "logos"};
    Ref<ClanLogoView> _logoTemplate{this, "logoTemplate"};
    // The copies made from the template. A handle is tested before use, so a logo that is already
    // gone is skipped.
    std::vector<Handle<ClanLogoView>> _logoViews;
    std::shared_ptr<ClanModel> _clanModel;
    int _selectedLogoId = 0;
    // Runs after accept, once the model has the new logo; it is emptied just before the call.
    Callback<> _callback;
};

}  // namespace Kavro
