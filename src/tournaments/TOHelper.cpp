/*
 * Talks to the leaderboard server: it enters a player's score, fetches a board and updates a
 * score. Each request has a function that builds its parameters and one that passes them to Send.
 * The replies to the insert and the fetch are published as TOLeadeboardDownloaded, and then the
 * caller's onSuccess runs, while an update's reply is just logged. Failures end in the log and are
 * not reported to the caller.
 */
#include "tournaments/TOHelper.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/text/TextInputHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/M3WinsManager.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "social/sessions/SessionsManager.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro::TOHelper {
namespace {

using GameServerUtils::AddParam;

// Null when there is no Facebook manager or its profile is not loaded yet. The builders take null
// as a player without a social account.
const IUser* SocialUser(GameSession& session) {
    const auto* account = session.Managers.TryGet<IFacebookManager>();
    return account && account->IsProfileLoaded() ? account->User() : nullptr;
}

// Gives nullopt until the friends are loaded, and the builders then leave fbFriendsIds out of the
// request. This is separate from the profile, so either one can be there without the other.
std::optional<std::string> FriendIds(GameSession& session) {
    const auto* account = session.Managers.TryGet<IFacebookManager>();
    return account && account->IsFriendsLoaded() ? account->GetFriendsIdsAsString() : std::nullopt;
}

// Accepts the text only if the number runs to its very end: "12" gives 12, but "12a" stops at
// position 2 of 3 and gives nullopt.
std::optional<int> ParseInt(const std::string& text) {
    try {
        std::size_t end = 0;
        const long value = std::stol(text, &end);
        // Where long has 64 bits, std::stol lets through values that an int can't hold, so the
        // range is tested before the cast.
        if (end != text.size() || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<int>(value);
    } catch (const std::exception&) {
        // std::stol throws on text without a number, the empty string included, and on a value too
        // large for long. Both count as no number.
        return std::nullopt;
    }
}

void Send(RequestParameters parameters, const char* logName, GameServer::SuccessCallback onSuccess,
          GameServer::ErrorCallback onError) {
    // Plain requests, once each: no signature, no retry.
    GameServer::CreateUrlRequest(std::move(parameters))
        .SetUri(GameServer::Config().CurrentUrlsData().leaderboards)
        .SetCallbacks(std::move(onSuccess), std::move(onError))
        .SendGet(logName);
}

}  // namespace

// The state may be null: the request then has no offerID and sends league and score as 0.
RequestParameters InsertScoreParameters(GameSession& gameSession, const TOStateDataBase* toState) {
    const PlayerProgress& progress = gameSession.PlayerProgress();
    const IUser* user = SocialUser(gameSession);
    RequestParameters parameters;
    AddParam(parameters, "method", "insertScore");
    AddParam(parameters, "sn", Constants::GetCurrentPlatformType());
    AddParam(parameters, "userID", progress.UserID);
    // The social first name comes first. Without it, an empty profile falls back to the saved or
    // generated nickname, and a filled one gives its own nickname, or an empty name if none is
    // set.
    std::string name = user                              ? user->FirstName()
                       : progress.ProfileState.IsEmpty() ? ProfileSettingsHelper::GetSavedNicknameOrGenerated(progress)
                                                         : progress.ProfileState.GetNickname().value_or("");
    // The board keeps, and every other player reads, a name of the game's own length.
    AddParam(parameters, "name", TextInputHelper::BoundName(name));
    AddParam(parameters, "photoURL", user ? user->GetAvatarUri() : "");
    if (toState) AddParam(parameters, "offerID", toState->Id);
    // A 32-bit float, rounded to the nearest, halves to the even neighbour: 4.99 gives 499.
    const float spent = progress.PaymentsState.GetAverageRealSpent() * 100.0f;
    // The cast to a whole number keeps a fraction or an exponent out of the text. An average of
    // 0.125 becomes 12.5, which rounds to 12.
    AddParam(parameters, "avgSpent", fmt::format("{}", static_cast<long long>(std::nearbyint(spent))));
    const auto* sessions = gameSession.Managers.TryGet<SessionsManager>();
    // A missing manager counts as no visits, so the parameter is sent either way.
    AddParam(parameters, "lastMonthVisits", std::to_string(sessions ? sessions->GetLastMonthSessionCount() : 0));
    AddParam(parameters, "regDate", std::to_string(progress.RegDate));
    AddParam(parameters, "league", std::to_string(toState ? toState->LeagueStartedWith : 0));
    AddParam(parameters, "score", std::to_string(toState ? toState->Score : 0));
    // An empty profile sends avatarID as -1, since "-1" parses as a number. A filled profile with
    // no avatar gives an empty string, which ParseInt refuses, so the parameter is left out, as it
    // is for an avatar that is not a number.
    const std::string avatar = progress.ProfileState.IsEmpty() ? "-1" : progress.ProfileState.GetAvatar().value_or("");
    if (const std::optional<int> avatarId = ParseInt(avatar))
        AddParam(parameters, "avatarID", std::to_string(*avatarId));
    if (user) AddParam(parameters, "facebookID", user->Id());
    if (auto friends = FriendIds(gameSession)) AddParam(parameters, "fbFriendsIds", std::move(*friends));
    const auto* wins = gameSession.Managers.TryGet<M3WinsManager>();
    AddParam(parameters, "avgLevelWins", fmt::format("{}", wins ? wins->GetAverageWinsCount(28) : 0.0f));
    return parameters;
}

RequestParameters GetLeaderboardParameters(GameSession& gameSession, int internalUserId, int leaderboardId) {
    RequestParameters parameters;
    AddParam(parameters, "method", "getLeaderboard");
    AddParam(parameters, "internalUserID", std::to_string(internalUserId));
    AddParam(parameters, "leaderboardID", std::to_string(leaderboardId));
    if (auto friends = FriendIds(gameSession)) AddParam(parameters, "fbFriendsIds", std::move(*friends));
    return parameters;
}

RequestParameters UpdateScoreParameters(GameSession& gameSession, int internalUserID, int leaderboardID, int myScore) {
    RequestParameters parameters;
    AddParam(parameters, "method", "updateScore");
    AddParam(parameters, "internalUserID", std::to_string(internalUserID));
    AddParam(parameters, "leaderboardID", std::to_string(leaderboardID));
    AddParam(parameters, "score", std::to_string(myScore));
    // Sent only while a social profile is loaded, as in InsertScoreParameters.
    if (const IUser* user = SocialUser(gameSession)) AddParam(parameters, "facebookID", user->Id());
    return parameters;
}

void InsertProgress(GameSession& gameSession, const TOStateDataBase* toState, std::function<void()> onSuccess) {
    // The id is copied because the callback runs when the reply comes, and the state may be gone
    // by then. For a null state the id is empty, and the event goes out with that empty id.
    const std::string toId = toState ? toState->Id : std::string();
    // The parameters are built here, at the call, so the request holds the score of this moment
    // and not a later one.
    Send(InsertScoreParameters(gameSession, toState), "InsertScoreLeaderBoard",
         {&gameSession,
          [toId, onSuccess](const ServerResponce& reply) {
              const std::string& text = reply.ToString();
              GameLogger::Log("InsertScore response:\n" + text, LogTag::Trash);
              // An empty reply ends here: no event is published and onSuccess is not called. A
              // caller must not count on hearing back.
              if (text.empty()) return;
              TournamentData data;
              try {
                  data = TournamentData::Parse(text);
              } catch (const std::exception& error) {
                  GameLogger::LogError(fmt::format("InsertScore reply is not a tournament: {}", error.what()),
                                       LogTag::Trash);
                  // A reply that can't be parsed is dropped as well, so listeners are not handed a
                  // half-read board.
                  return;
              }
              GlobalEventManager::Publish(TOLeadeboardDownloaded{toId, std::move(data)});
              // An empty std::function throws when called, so the test lets callers leave the
              // callback out.
              if (onSuccess) onSuccess();
          }},
         {&gameSession, [](const ServerErrorResponce& error) { GameLogger::LogError(error.Error, LogTag::Trash); }});
}

void GetLeaderboard(GameSession& gameSession, const std::string& toId, int internalUserId, int leaderboardId,
                    std::function<void()> onSuccess) {
    Send(GetLeaderboardParameters(gameSession, internalUserId, leaderboardId), "GetLeaderBoard",
         {&gameSession,
          [toId, internalUserId, leaderboardId, onSuccess](const ServerResponce& reply) {
              const std::string& text = reply.ToString();
              GameLogger::Log("GetLeaderBoard " + toId + ": " + text, LogTag::GetLeaderboard);
              if (text.empty()) return;
              // The reply is the board itself, without an envelope.
              TournamentData data(internalUserId, leaderboardId);
              // The text is stored unparsed, so the format check that InsertProgress makes has no
              // counterpart here. The two ids come from the call's own arguments.
              data.JsonData = text;
              GlobalEventManager::Publish(TOLeadeboardDownloaded{toId, std::move(data)});
              if (onSuccess) onSuccess();
          }},
         {&gameSession, [toId](const ServerErrorResponce& error) {
              GameLogger::LogError("Error GetLeaderboard " + toId + ": " + error.Error, LogTag::GetLeaderboard);
          }});
}

// Publishes no event and takes no callback: the outcome can be seen only in the log.
void UpdateMyScoreOnServer(GameSession& gameSession, int internalUserID, int leaderboardID, int myScore) {
    Send(UpdateScoreParameters(gameSession, internalUserID, leaderboardID, myScore), "UpdateScore",
         {&gameSession,
          [](const ServerResponce& reply) {
              GameLogger::Log("TO UpdateScore server response: " + reply.ToString(), LogTag::Trash);
          }},
         {&gameSession, [](const ServerErrorResponce& error) {
              GameLogger::LogError("TO UpdateScore server error response: " + error.Error, LogTag::Trash);
          }});
}

std::string GetPlaceString(int place) {
    switch (place) {
        case 1: return "gold";
        case 2: return "silver";
        case 3: return "bronze";
        case 4:
        case 5:
        case 6: return "wood";
        // Takes place 7 and beyond, and also 0 and the -1 that stands for no loaded board.
        default: return "booby";
    }
}

}  // namespace Kavro::TOHelper
