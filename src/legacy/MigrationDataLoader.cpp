/*
 * Gives each loader and poster declared in the header an empty body, so code that names them still
 * links.
 */
#include "legacy/MigrationDataLoader.h"

namespace Kavro::MigrationDataLoader {

// The parameters are unnamed because nothing reads them. Code that continues only from onSuccess
// or onError would never continue, so don't put a needed step behind these calls.
void LoadTestStateById(std::string_view, const SuccessCallback&, const ErrorCallback&) {}
void LoadDataFromCollection(std::string_view, std::string_view, const SuccessCallback&, const ErrorCallback&) {}
void LoadTestMobileStateById(std::string_view, const SuccessCallback&, const ErrorCallback&) {}
void LoadFlashMigrationData(std::string_view, const SuccessCallback&, const ErrorCallback&) {}
void LoadVelqorMigrationData(std::string_view, const SuccessCallback&, const ErrorCallback&) {}
void PostVelqorMigrationData(std::string_view, std::string_view, const SuccessCallback&, const ErrorCallback&) {}
void PostDataToCollection(std::string_view, std::string_view, std::string_view, const SuccessCallback&,
                          const ErrorCallback&) {}
void PostVelqorMigrationErrorData(std::string_view, std::string_view, const SuccessCallback&, const ErrorCallback&) {}

}  // namespace Kavro::MigrationDataLoader
