// The older client's server once took and gave the data of a conversion. It serves no such requests any more: each
// of these returns at once, sends nothing and calls neither callback. Nothing in the game asks for them.
#pragma once

#include <string_view>

#include "server/client/GameServer.h"

namespace Kavro::MigrationDataLoader {

using SuccessCallback = GameServer::SuccessCallback;
using ErrorCallback = GameServer::ErrorCallback;

void LoadTestStateById(std::string_view id, const SuccessCallback& onSuccess, const ErrorCallback& onError);
void LoadDataFromCollection(std::string_view id, std::string_view collection, const SuccessCallback& onSuccess,
                            const ErrorCallback& onError);
void LoadTestMobileStateById(std::string_view id, const SuccessCallback& onSuccess, const ErrorCallback& onError);
void LoadFlashMigrationData(std::string_view id, const SuccessCallback& onSuccess, const ErrorCallback& onError);
void LoadVelqorMigrationData(std::string_view id, const SuccessCallback& onSuccess, const ErrorCallback& onError);
void PostVelqorMigrationData(std::string_view id, std::string_view data, const SuccessCallback& onSuccess,
                             const ErrorCallback& onError);
void PostDataToCollection(std::string_view id, std::string_view data, std::string_view collection,
                          const SuccessCallback& onSuccess, const ErrorCallback& onError);
void PostVelqorMigrationErrorData(std::string_view id, std::string_view data, const SuccessCallback& onSuccess,
                                  const ErrorCallback& onError);

}  // namespace Kavro::MigrationDataLoader
