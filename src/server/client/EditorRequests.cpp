/*
 * Turns calls of the editing tools into GET and POST requests and hands the outcome to the
 * caller's Reply. Level requests name the game by GetHMGameId and carry a random "r"; cutscene
 * requests name it by GetGameId and carry none. What to do is told by a "method" field in most of
 * them, not by the HTTP method. The addresses and game ids come from the server config, so
 * GameServer must be initialized first.
 */
#include "server/client/EditorRequests.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"

namespace Kavro::EditorRequests {
namespace {

const ServerConfigData& Config() {
    return GameServer::Config();
}
std::string LevelsGame() {
    return Config().GetHMGameId();
}
std::string CutscenesUri() {
    return Config().CurrentUrlsData().cutscenesStorage;
}

// Puts an unsigned random "r" ahead of the given fields, which must not use that key themselves.
RequestParameters AfterRandom(const RequestParameters& fields) {
    RequestParameters parameters = GameServerUtils::GenerateRequestData(true, false);
    for (const auto& [key, value] : fields) parameters.emplace(key, value);
    return parameters;
}

void Get(std::string_view name, const std::string& uri, const RequestParameters& parameters, const Reply& reply) {
    GameServer::URLRequest(parameters).SetUri(uri).SetCallbacks(reply.OnSuccess, reply.OnError).SendGet(name, true);
}

// SendPost's last argument is left at false, so the parameters travel as a form in the body, while
// Get puts them into the address.
void Post(std::string_view name, const std::string& uri, const RequestParameters& parameters, const Reply& reply) {
    GameServer::URLRequest(parameters).SetUri(uri).SetCallbacks(reply.OnSuccess, reply.OnError).SendPost(name, true);
}

// The parameters are built once, so the logged address has the same "r" as the request. The
// client's own log line shows a POST's address without its form, so this line is where the fields
// can be read.
void PostToCollectorAndLog(std::string_view name, const RequestParameters& fields, const Reply& reply) {
    const RequestParameters parameters = AfterRandom(fields);
    GameLogger::Log(GameServer::BuildRequestQueryUri(parameters, Config().LevelsCollector()));
    Post(name, Config().LevelsCollector(), parameters, reply);
}

// The id joins group and level: group "main" and level 12 give "main:12". DeleteLevel and
// LoadLevel send their groupId as the id unchanged, with no level added.
RequestParameters LevelUpload(const std::string& method, const std::string& groupId, int levelId,
                              const std::string& content) {
    return AfterRandom({{"method", method},
                        {"id", fmt::format("{}:{}", groupId, levelId)},
                        {"game", LevelsGame()},
                        {"content", content}});
}

}  // namespace

void LoadLevelGroupList(const Reply& reply) {
    Get("LoadLevelGroup", Config().LevelsSpecial(), AfterRandom({{"game", LevelsGame()}}), reply);
}

// The key is spelled "groupID" here but "groupId" in the cutscene requests.
void LoadLevelGroupLevels(const std::string& groupId, const Reply& reply) {
    Get("LoadLevelGroupLevels", Config().Levels(), AfterRandom({{"game", LevelsGame()}, {"groupID", groupId}}), reply);
}

void DeleteLevel(const std::string& groupId, const Reply& reply) {
    PostToCollectorAndLog("DeleteLevel", {{"method", "delete"}, {"id", groupId}, {"game", LevelsGame()}}, reply);
}

void LoadLevel(const std::string& groupId, int version, const Reply& reply) {
    PostToCollectorAndLog(
        "LoadLevel",
        {{"method", "load"}, {"id", groupId}, {"game", LevelsGame()}, {"version", std::to_string(version)}}, reply);
}

void SaveLevel(const std::string& groupId, int levelId, const std::string& content, const Reply& reply) {
    Post("SaveLevel", Config().LevelsCollector(), LevelUpload("save", groupId, levelId, content), reply);
}

// The same upload as SaveLevel, but with the method "publish" and two more fields.
void IncrementAndSaveLevel(const std::string& groupId, int levelId, const std::string& content, const Reply& reply) {
    RequestParameters parameters = LevelUpload("publish", groupId, levelId, content);
    parameters.emplace("comment", "");
    parameters.emplace("author", "");
    Post("IncrementAndSaveLevel", Config().LevelsCollector(), parameters, reply);
}

void SaveCutscenes(const std::string& cutsceneGroupId, const std::string& content, const Reply& reply) {
    GameLogger::Log(fmt::format("Save {} {}", cutsceneGroupId, content));
    Post("SaveCutscene", CutscenesUri(),
         {{"method", "save"}, {"groupId", cutsceneGroupId}, {"game", Config().GetGameId()}, {"content", content}},
         reply);
}

void LoadCutsceneGroups(const Reply& reply) {
    Get("LoadCutsceneGroups", CutscenesUri(), {{"method", "fetch"}, {"game", Config().GetGameId()}}, reply);
}

void LoadCutscenesInGroup(const std::string& groupId, const Reply& reply) {
    Get("LoadCutscenesInGroup", CutscenesUri(),
        {{"method", "load"}, {"game", Config().GetGameId()}, {"groupId", groupId}}, reply);
}

// Deletion goes as a GET with "method" set to "delete". An HTTP DELETE would have its reply body
// dropped by the client.
void DeleteCutsceneGroup(const std::string& groupId, const Reply& reply) {
    Get("DeleteCutsceneGroup", CutscenesUri(),
        {{"method", "delete"}, {"game", Config().GetGameId()}, {"groupId", groupId}}, reply);
}

}  // namespace Kavro::EditorRequests
