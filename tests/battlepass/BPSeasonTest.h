// A session for the pass's tests: its manager takes the seasons that the tests spawn by command, with no bundle behind
// them, and the windows' tests start from a season that runs from now on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "battlepass/BPManager.h"
#include "progress/SessionTest.h"

namespace Kavro {

/// The manifest's entry of a season of the pass, distributed from `from` to `till` (in seconds).
ManifestEntry BPSeasonEntry(const std::string& id, std::int64_t from, std::int64_t till);
/// A season's configuration, read from its JSON.
std::shared_ptr<BPConfig> BPSeasonConfig(std::string_view json);

/// Levels at 0, 100 and 300, the free row's last with two rewards; a daily and a weekly task of won levels.
extern const char* const BPThreeLevelsJson;

class BPSeasonTest : public SessionTest {
protected:
    static constexpr std::int64_t Day = 86400;

    struct ManagerForTest : BPManager {
        using BPManager::BPManager;
        using BPManager::UpdateOffers;
        /// Adds the spawned season's state with its configuration, as a downloaded bundle would.
        void Add(const std::shared_ptr<BPStateData>& state, std::shared_ptr<BPConfig> config);
    };

    /// `seasonJson` is the configuration that `Season` spawns.
    explicit BPSeasonTest(std::string seasonJson);

    /// Spawns the season "bp_1" from now on for `length` seconds, and gives it its model.
    std::shared_ptr<BPModel> Season(std::int64_t length = 28 * Day);
    /// The saved state of "bp_1", as the progress holds it now (also after the progress was loaded anew).
    BPStateData& State();

    ManagerForTest* manager;

private:
    std::string _seasonJson;
};

/// A season spawned at the start, with a camera to draw it, and the pass's queue not waiting for the pass's screen,
/// which these tests do not enter.
class BPWindowTest : public BPSeasonTest {
protected:
    explicit BPWindowTest(std::string seasonJson = BPThreeLevelsJson);
    ~BPWindowTest() override;

    std::shared_ptr<BPModel> model;
};

}  // namespace Kavro
