// Requests for tools that edit level sets and cutscenes on our servers. Each is tried once, behind the input blocker.
#pragma once

#include <string>

#include "server/client/GameServer.h"

namespace Kavro::EditorRequests {

struct Reply {
    GameServer::SuccessCallback OnSuccess;
    GameServer::ErrorCallback OnError;
};

void LoadLevelGroupList(const Reply& reply);
void LoadLevelGroupLevels(const std::string& groupId, const Reply& reply);
void DeleteLevel(const std::string& groupId, const Reply& reply);
void LoadLevel(const std::string& groupId, int version, const Reply& reply);
void SaveLevel(const std::string& groupId, int levelId, const std::string& content, const Reply& reply);
void IncrementAndSaveLevel(const std::string& groupId, int levelId, const std::string& content, const Reply& reply);

void SaveCutscenes(const std::string& cutsceneGroupId, const std::string& content, const Reply& reply);
void LoadCutsceneGroups(const Reply& reply);
void LoadCutscenesInGroup(const std::string& groupId, const Reply& reply);
void DeleteCutsceneGroup(const std::string& groupId, const Reply& reply);

}  // namespace Kavro::EditorRequests
