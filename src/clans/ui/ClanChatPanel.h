// The chat tab of a member's clan window: the clan's history as one list, newest at the bottom, the field to write
// in, the button that asks the clan for lives with the time the player's open request still runs, and the notice
// that replaces writing while the player is muted. It keeps no history of its own: each refresh compares the rows
// with the entries that the clans manager holds.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/device/SoftKeyboardHelper.h"
#include "platform/controls/TextField.h"
#include "platform/scene/Routine.h"
#include "ui/scrolling/RecycledScrollRect.h"
#include "ui/scrolling/ScrollHelpers.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class BaseHistoryEntryModel;
class ClanLifeRequestModel;
class ClansManager;
class DisableScrollWhenFits;
class GameSession;
class LocalizedText;
class TextField;
class UniversalButton;

class ClanChatPanel : public Component {
public:
    void Initialize(GameSession& gameSession);
    void PopulateList();
    void RefreshNotice();
    void HandleOrientation();

    void OnAskLivesClicked();
    void OnWriteClicked();
    void OnSubmitInputField(const std::string& text);
    void OnDeselectInputField(const std::string& text);
    bool OnValidateMessageInput(char32_t addedChar) const;

    bool IsInputOpen() const;

private:
    void OnEnable() override;
    void OnDisable() override { _isChatActive = false; }
    void Update() override;

    void ComputeMessageWidth();
    void AddRow(const std::shared_ptr<BaseHistoryEntryModel>& entry);
    void UpdateAskLivesButtonState(bool forced);
    void UpdateBannedState(bool forced);
    void UpdateWriteButtonState();
    void UpdateKeyboardOffset();
    void CloseInput();

    Ref<Node> _chatRoot{this, "chatRoot"};
    Ref<RecycledScrollRect> _chat{this, "chat"};
    Ref<DisableScrollWhenFits> _disableScroll{this, "chat"};
    Ref<UniversalButton> _askLivesButton{this, "askLives"};
    Ref<UniversalButton> _writeButton{this, "write"};
    Ref<LocalizedText> _noMessages{this, "noMessages"};
    Ref<TextField> _inputField{this, "input"};
    Ref<Node> _bannedPanel{this, "banned"};
    Ref<LocalizedText> _bannedText{this, "bannedText"};
    Ref<Node> _chatBottomOffset{this, "bannedSpacer"};
    Ref<Node> _footerRoot{this, "footer"};

    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
    std::string _userId;
    bool _isChatActive = false;
    std::string _pendingInputText;
    std::shared_ptr<ClanLifeRequestModel> _activeOwnLifeRequest;
    float _activeOwnLifeRequestUpdateTimeout = 0;
    float _banCheckTimeout = 0;
    float _desiredMessageWidth = 0;
    std::optional<SoftKeyboardHelper> _softKeyboardHelper;
    bool _lastKeyboardVisible = false;
    Scheduled _closeInput;

    std::vector<std::shared_ptr<BaseHistoryEntryModel>> _sortedHistoryEntries;
    std::vector<RecycledScrollRect::Item> _itemsToRemove;
    std::set<std::string> _itemsToUpdate;
};

}  // namespace Kavro
