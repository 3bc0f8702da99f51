// Clans: once they open, the player looks for a clan, joins one, talks in its chat, reports a message, asks for lives
// and sends them, and some days later leaves to found a private clan of its own, whose join requests it accepts.
// Counted: each of those steps, the lives the clan's bots sent, the entries that the push channel brought while the
// chat was open, and the members who came to the player's own clan.
#include <fmt/format.h>

#include <set>

#include "clans/manager/ClansManager.h"
#include "clans/push/ConnectionObservers.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

constexpr const char* Lines[] = {"Hello everyone!", "That bridge level took me ages", "Who needs a life?",
                                 "Thanks for the lives!", "Off to the market, see you"};
// Game seconds that a visit of the chat lasts at least, and at most while it waits for an answer.
constexpr float ShortestVisit = 20, LongestVisit = 120;
// Days in the first clan before the player founds one.
constexpr std::int64_t DaysBeforeLeaving = 3;
// The least time between two lines of the player, on the clan server's clock, and the most join requests that one
// visit answers.
constexpr std::int64_t WritesApartMs = 20 * 60 * 1000;
constexpr int AcceptsPerVisit = 3;

class ClansPlay final : public LivePlay {
public:
    std::string Name() const override { return "clans"; }

    bool PlayTown(BotHands& hands) override {
        ClansManager* clans = Manager(hands.Game());
        if (!clans || !clans->IsClansUnlocked() || !clans->IsProfileReceived() || !HasErrand(hands.Game()))
            return false;
        if (!hands.OneIn(3) || !hands.TryTap("clanIcon/button")) return false;
        ++_visits;
        _searchesThisVisit = 0;
        _foundAttempts = 0;
        _visitStart = Time.unscaledTime;
        _visitStep = 0;
        _acceptsThisVisit = 0;
        _pushedAtVisitStart = _pushed;
        return true;
    }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window == "ClanInfoUI") return hands.TryTap("ClanInfoUI/play") || hands.TryTap("ClanInfoUI/closeButton");
        if (window == "ClanNotJoinedMainUI") return AnswerNotJoined(hands);
        if (window == "ClanSearchUI") return AnswerSearch(hands);
        if (window == "ClanJoinedMainUI") return AnswerChat(hands);
        if (window == "ClanJoinedDetailsUI")
            return (_leaving && (hands.TryTap("leaveButton") || hands.TryTap("ownerLeaveButton"))) ||
                   hands.TryTap("ClanJoinedDetailsUI/closeButton");
        if (window == "ClanPromptUI")
            return hands.TryTap(_leaving ? "ClanPromptUI/yesButton" : "ClanPromptUI/noButton");
        if (window == "ClanDetailsUI" || window == "ClanChooseLogoUI" || window == "ClanEditUI")
            return hands.TryTap(window + "/closeButton");
        return false;
    }

    void Look(GameDriver& game) override {
        ClansManager* clans = Manager(game);
        if (!clans) return;
        // Entries pushed by the clan server while the chat is open; polling brings none this way. Listened to anew at
        // each look, since the manager of a new game may lie where the last one did.
        clans->ConnectionObserver().OnPayload.Remove(&_owner);
        clans->ConnectionObserver().OnPayload.Add(&_owner, [this](const auto&) { ++_pushed; });
        _unlocked = _unlocked || clans->IsClansUnlocked();
        const ClansState& state = game.Session().PlayerProgress().ClansState;
        if (state.IsInClan() && state.ClanId != ClansManager::CreatedClanTempId) {
            if (_clansJoined.insert(*state.ClanId).second && _joinedAt == 0)
                _joinedAt = clans->CurrentServerTimestamp();
        }
        for (const auto& [id, entry] : clans->ChatHistoryEntries) {
            const auto request = std::dynamic_pointer_cast<ClanLifeRequestModel>(entry);
            if (!request || request->UserId != clans->ProfileId()) continue;
            for (const ClanLifeResponseModel& response : request->Responses)
                _livesReceived.insert(request->Id + "/" + response.UserId);
        }
        if (_leaving && !state.IsInClan()) {
            _leaving = false;
            _left = true;
        }
        if (_left && state.IsInClan() && state.ClanOwner == state.UserId) {
            _created = true;
            if (const auto clan = clans->Clans.Get(*state.ClanId))
                for (const std::string& member : clan->Members)
                    if (member != state.UserId) _membersCame.insert(member);
        }
    }

    std::string ToJson() const override {
        return fmt::format(
            R"({{"unlocked":{},"visits":{},"searched":{},"joined":{},"messages":{},"reported":{},"lives_asked":{},)"
            R"("lives_sent":{},"lives_received":{},"pushed":{},"left":{},"created":{},"requests_accepted":{},)"
            R"("members_came":{}}})",
            _unlocked ? 1 : 0, _visits, _searched, _clansJoined.size(), _messages, _reported, _livesAsked, _livesSent,
            _livesReceived.size(), _pushed, _left ? 1 : 0, _created ? 1 : 0, _requestsAccepted, _membersCame.size());
    }

private:
    static ClansManager* Manager(GameDriver& game) {
        if (!game.Session().HasPlayerProgress()) return nullptr;
        return game.Session().Managers.TryGet<ClansManager>();
    }

    // The id of the newest join request to the player's clan that waits for an answer.
    static std::string NewestJoinRequest(GameDriver& game) {
        ClansManager* clans = Manager(game);
        std::string newest;
        std::int64_t newestAt = 0;
        for (const auto& [id, entry] : clans->ChatHistoryEntries) {
            const auto request = std::dynamic_pointer_cast<ClanIncomeRequestModel>(entry);
            if (request && request->Status == ClanRequestStatus::Pending && request->CreatedAt >= newestAt) {
                newest = id;
                newestAt = request->CreatedAt;
            }
        }
        return newest;
    }

    bool HasErrand(GameDriver& game) const {
        const ClansState& state = game.Session().PlayerProgress().ClansState;
        if (!state.IsInClan()) return !_created;
        // A day's visits: the chat, lives, and now and then a word.
        return true;
    }

    bool TimeToLeave(BotHands& hands) const {
        ClansManager* clans = Manager(hands.Game());
        const PlayerProgress& progress = hands.Game().Session().PlayerProgress();
        if (_left || !clans || _joinedAt == 0 || progress.ClansState.ClanOwner == progress.ClansState.UserId)
            return false;
        const bool daysPassed = clans->CurrentServerTimestamp() - _joinedAt >= DaysBeforeLeaving * 24 * 3600 * 1000;
        return daysPassed && _messages > 0 && _reported > 0 && !_livesReceived.empty() &&
               progress.Items.GetItemCount("ruby") >= clans->ClanCreateRubiesPrice();
    }

    bool AnswerNotJoined(BotHands& hands) {
        if (_clansJoined.empty()) {
            // The player looks for a clan by name, a few times a visit at most.
            if (_searchesThisVisit < 2 && hands.TryTap("ClanNotJoinedMainUI/search")) {
                ++_searchesThisVisit;
                ++_searched;
                _typed = false;
                return true;
            }
            return hands.TryTap("ClanNotJoinedMainUI/headerClose");
        }
        if (_left && !_created && _foundAttempts < 6) {
            ++_foundAttempts;
            return Found(hands);
        }
        return hands.TryTap("ClanNotJoinedMainUI/headerClose");
    }

    // Fills the create form of the shown layout, makes the clan private and sends it.
    bool Found(BotHands& hands) {
        if (!hands.IsShown("portraitForm") && !hands.IsShown("landscapeForm")) return hands.TryTap("tab0");
        if (!_named) {
            if (!hands.TryTap("portraitForm/nameField") && !hands.TryTap("landscapeForm/nameField")) return false;
            hands.Game().Type("Fern Hollow");
            _named = true;
            _madePrivate = false;
            return true;
        }
        if (!_madePrivate) {
            _madePrivate = true;
            return hands.TryTap("portraitForm/nextType") || hands.TryTap("landscapeForm/nextType");
        }
        _named = false;
        return hands.TryTap("portraitForm/action") || hands.TryTap("landscapeForm/action");
    }

    bool AnswerSearch(BotHands& hands) {
        if (!_typed) {
            // Still on its way in.
            if (!hands.TryTap("searchField")) return true;
            hands.Game().Type("Lantern");
            _typed = true;
            _resultsAwaited = 0;
            return hands.TryTap("searchButton");
        }
        if (hands.TryTap("ClanSearchUI/join")) return true;
        if (++_resultsAwaited < 40) return true;
        return hands.TryTap("ClanSearchUI/closeButton");
    }

    bool AnswerChat(BotHands& hands) {
        if (_leaving) return hands.TryTap("clanLogo");
        if (_writing) {
            _writing = false;
            hands.Game().Type(Lines[_messages % std::size(Lines)]);
            if (!hands.TryTap("write")) return true;
            ++_messages;
            _wroteAt = Time.unscaledTime;
            _wroteAtServerTime = Manager(hands.Game())->CurrentServerTimestamp();
            return true;
        }
        if (_reporting) {
            _reporting = false;
            if (hands.TryTap("reportTop") || hands.TryTap("reportBottom")) ++_reported;
            return true;
        }
        // A leader lets in whoever asked, one at a time: the newest request, the chat's last, once.
        const std::string newest = NewestJoinRequest(hands.Game());
        // The rows follow the chat a moment later.
        if (_acceptsThisVisit < AcceptsPerVisit && !newest.empty() && !_requestsAnswered.contains(newest) &&
            Time.unscaledTime - _acceptedAt > 3 && hands.TryTap("joinRequest/accept")) {
            ++_acceptsThisVisit;
            _acceptedAt = Time.unscaledTime;
            _requestsAnswered.insert(newest);
            ++_requestsAccepted;
            return true;
        }
        // One errand a turn, in the order a player would: a word, a complaint, lives asked for and given.
        switch (_visitStep++) {
            case 0:
                // Now and then, as a player with a game to play.
                if (Manager(hands.Game())->CurrentServerTimestamp() - _wroteAtServerTime >= WritesApartMs &&
                    hands.TryTap("write"))
                    _writing = true;
                return true;
            case 1:
                if (_reported == 0 && hands.TryTap("incomingMessage/messageButton")) _reporting = true;
                return true;
            case 2:
                if (hands.TryTap("askLives")) ++_livesAsked;
                return true;
            case 3:
            case 4:
                if (hands.TryTap("sendLife")) ++_livesSent;
                return true;
            default: break;
        }

        const float stayed = static_cast<float>(Time.unscaledTime - _visitStart);
        const bool answered = _pushed > _pushedAtVisitStart;
        const bool waitsForAnswer = _wroteAt > _visitStart && !answered && stayed < LongestVisit;
        if (stayed < ShortestVisit || waitsForAnswer) return true;
        if (TimeToLeave(hands)) {
            _leaving = true;
            return hands.TryTap("clanLogo");
        }
        return hands.TryTap("headerClose");
    }

    Owner _owner;
    bool _unlocked = false, _typed = false, _writing = false, _reporting = false, _named = false;
    bool _leaving = false, _left = false, _created = false, _madePrivate = false;
    int _visits = 0, _searched = 0, _messages = 0, _reported = 0, _livesAsked = 0, _livesSent = 0, _pushed = 0;
    int _requestsAccepted = 0, _acceptsThisVisit = 0, _visitStep = 0, _pushedAtVisitStart = 0, _searchesThisVisit = 0,
        _foundAttempts = 0, _resultsAwaited = 0;
    double _visitStart = 0, _wroteAt = 0, _acceptedAt = 0;
    std::int64_t _joinedAt = 0, _wroteAtServerTime = 0;
    std::set<std::string> _clansJoined, _livesReceived, _membersCame, _requestsAnswered;
};

}  // namespace

std::unique_ptr<LivePlay> PlayClans() {
    return std::make_unique<ClansPlay>();
}

}  // namespace Kavro
