// The rows of the clan chat: a message of another member or of the player, a request for lives of another member or
// of the player, a request to join, and a line of the clan's own (joined, left, removed, renamed). Each is a view of
// the recycled list, set up again whenever it is bound to an entry.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "social/profile/AvatarLoader.h"
#include "ui/scrolling/RecycledScrollRect.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class AvatarLoader;
class ClansManager;
class ClanChatMessageModel;
class ClanIncomeRequestModel;
class ClanLifeRequestModel;
class ClanMemberStatusModel;
class ClanSystemRenameModel;
class GameSession;
class Image;
class Label;
class LocalizedText;
class TooltipUI;
class UniversalButton;

// Common base of the chat rows. RefreshView renews a row that is already bound without a full
// Initialize; join, system and the player's own message rows keep the empty default.
class BaseClanChatMessageView : public RecycledView {
public:
    virtual void RefreshView() {}
};

// A text message whose height follows its text. The derived rows differ in the name they show and
// in what a click does.
class ClanChatMessageView : public BaseClanChatMessageView {
public:
    // Lower limit of the row's height, and also what Height() returns before the row has been
    // measured.
    static constexpr float MinHeight = 240;

    float Height() const override { return _height; }
    // Sets a height measured earlier, in place of the one UpdateSize would work out.
    void KeepHeight(float height) override;
    /// Puts the text in and measures the row.
    void PreInitialize(const ClanChatMessageModel& message, float desiredWidth);
    // Does all that PreInitialize does and adds the author, so it does not need PreInitialize to
    // have run.
    virtual void Initialize(GameSession& gameSession, const std::shared_ptr<ClanChatMessageModel>& message,
                            float desiredWidth);
    // Public because the shared helper that fills in the author calls it from outside the class.
    // An override must set both labels, as either may be the visible one.
    virtual void InitializeNameText(Label& nameText, Label& leaderNameText, const std::string& memberName);

protected:
    // Call it after the text is set; it measures what the label holds at that moment.
    void UpdateSize(float desiredWidth);

    Ref<UniversalButton> _messageButton{this, "messageButton"};

private:
    Ref<Node> _bubble{this, "bubble"};
    Ref<Label> _text{this, "text"};
    Ref<Label> _nameText{this, "name"};
    Ref<Label> _leaderNameText{this, "leaderName"};
    Ref<Node> _leaderBadge{this, "leaderBadge"};
    Ref<LocalizedText> _timeText{this, "time"};
    Ref<Image> _defaultAvatar{this, "defaultAvatar"};
    Ref<AvatarLoader> _avatarLoader{this, "avatar"};
    // Kept equal to the heights of the node and the bubble by UpdateSize and KeepHeight.
    float _height = MinHeight;
};

// Another member's message, which can be reported once: a click opens a tooltip with the report
// button, and a sent report closes that way.
class ClanChatIncomingMessageView : public ClanChatMessageView {
public:
    void RefreshView() override { UpdateState(); }
    void Initialize(GameSession& gameSession, const std::shared_ptr<ClanChatMessageModel>& message,
                    float desiredWidth) override;

private:
    void UpdateState();
    void OnMessageClicked();
    void OnComplaintButtonClicked();

    // Two copies of one tooltip, below and above the row. The lower one opens for a row in the
    // upper half of the screen, the upper one for the rest.
    Ref<TooltipUI> _topTooltip{this, "topTooltip"};
    Ref<TooltipUI> _bottomTooltip{this, "bottomTooltip"};
    Ref<UniversalButton> _topTooltipButton{this, "reportTop"};
    Ref<UniversalButton> _bottomTooltipButton{this, "reportBottom"};
    Ref<LocalizedText> _complaintSent{this, "reported"};
    // Null until Initialize, which has to come before RefreshView.
    ClansManager* _clansManager = nullptr;
    std::shared_ptr<ClanChatMessageModel> _chatMessageModel;
    // Copy of the manager's record for this message, set ahead of it when the player reports.
    bool _reported = false;
};

// Replaces the name with a fixed title and ignores the member name passed in.
class ClanChatOutgoingMessageView : public ClanChatMessageView {
public:
    void InitializeNameText(Label& nameText, Label& leaderNameText, const std::string& memberName) override;
};

// A request for lives with a bar for those already given. The row shares ownership of the request,
// so the model stays valid while the row is bound to it.
class ClanChatLifeMessageView : public BaseClanChatMessageView {
public:
    void RefreshView() override { UpdateLives(); }
    virtual void Initialize(GameSession& gameSession, const std::shared_ptr<ClanLifeRequestModel>& request);
    virtual void InitializeNameText(Label& nameText, Label& leaderNameText, const std::string& memberName);

protected:
    // Needs the manager and the request set, so it may run only after Initialize.
    void UpdateLives();

    ClansManager* _clansManager = nullptr;
    std::shared_ptr<ClanLifeRequestModel> _lifeRequestModel;

private:
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<Label> _nameText{this, "name"};
    Ref<Label> _leaderNameText{this, "leaderName"};
    Ref<Node> _leaderBadge{this, "leaderBadge"};
    Ref<LocalizedText> _timeText{this, "time"};
    Ref<Node> _progressContainer{this, "progress"};
    Ref<Node> _progressFill{this, "progressFill"};
    Ref<Image> _defaultAvatar{this, "defaultAvatar"};
    Ref<AvatarLoader> _avatarLoader{this, "avatar"};
};

// Another member's request, with the button to answer it. RefreshView may hide or show that button
// as responses arrive or time runs out.
class ClanChatLifeIncomingMessageView : public ClanChatLifeMessageView {
public:
    void RefreshView() override;
    void Initialize(GameSession& gameSession, const std::shared_ptr<ClanLifeRequestModel>& request) override;

private:
    void UpdateState();
    void OnSendLifeClicked();

    Ref<UniversalButton> _sendLifeButton{this, "sendLife"};
};

// The player's own request. It has no send button; its tooltip leads to the place where the lives
// are collected.
class ClanChatLifeOutgoingMessageView : public ClanChatLifeMessageView {
public:
    void Initialize(GameSession& gameSession, const std::shared_ptr<ClanLifeRequestModel>& request) override;
    void InitializeNameText(Label& nameText, Label& leaderNameText, const std::string& memberName) override;

private:
    void OnTooltipButton();

    Ref<UniversalButton> _infoButton{this, "info"};
    Ref<TooltipUI> _topTooltip{this, "topTooltip"};
    Ref<TooltipUI> _bottomTooltip{this, "bottomTooltip"};
    Ref<UniversalButton> _topTooltipButton{this, "newsTop"};
    Ref<UniversalButton> _bottomTooltipButton{this, "newsBottom"};
    GameSession* _gameSession = nullptr;
};

// A request to join with the two answers. Neither handler changes the row; both hand the request's
// id to the manager.
class ClanChatJoinMessageView : public BaseClanChatMessageView {
public:
    void Initialize(GameSession& gameSession, const std::shared_ptr<ClanIncomeRequestModel>& request);

private:
    void OnAccept();
    void OnReject();

    Ref<LocalizedText> _text{this, "text"};
    Ref<UniversalButton> _acceptButton{this, "accept"};
    Ref<UniversalButton> _rejectButton{this, "decline"};
    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
    // Held for its Id, which the buttons send after Initialize has returned.
    std::shared_ptr<ClanIncomeRequestModel> _requestModel;
};

// A line without author or buttons. Each Initialize may change which of the two labels is visible.
class ClanChatSystemMessageView : public BaseClanChatMessageView {
public:
    void Initialize(const ClanMemberStatusModel& memberStatus);
    void Initialize(const ClanSystemRenameModel& rename);

private:
    /// The row's one text, refilled with a key and the name for its marker.
    void FillLocalizedText(LocalizedText& label, std::string_view textId, std::optional<std::string_view> name);

    // Used for a member who joined; the label below serves leaving, removal and renaming.
    Ref<LocalizedText> _joinText{this, "joinText"};
    Ref<LocalizedText> _leaveText{this, "leaveText"};
};

}  // namespace Kavro
