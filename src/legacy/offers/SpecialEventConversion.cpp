// The special events of the older client's save: each "SpecialEventData" of "specialEventsData" becomes the state of
// its kind, with the fields that its element and its "customData" block hold. A marathon says so itself; the kind of
// a staged event comes from the design data's table of old event ids.
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Strings.h"
#include "events/Marathon.h"
#include "events/SEState.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/MigrationReading.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {
namespace {

using namespace MigrationReading;

constexpr char StagedType[] = "special_event_staged_default";
constexpr char MarathonType[] = "special_event_marathon";

// The attributes sit on the object inside "customData", not on "customData" itself. Custom tests
// the result before it reads from it.
XmlElement CustomBlock(const XmlElement& event) {
    return Below(Below(event, "customData"), "fx:Object");
}

// An event without the block reads as an empty text for every name, so callers need no test of
// their own before they parse.
std::string Custom(const XmlElement& event, std::string_view name) {
    const XmlElement block = CustomBlock(event);
    return block ? XmlUtils::GetAttributeString(block, name) : std::string();
}

// The pieces of a comma list, blanks removed and empty pieces dropped.
std::vector<std::string> CommaPieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (const std::string& piece : Strings::Split(text, ",")) {
        std::string bare;
        // Blanks go from inside a piece as well as from its ends: "1 2, ,3" gives "12" and "3".
        for (const char c : piece) {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') bare += c;
        }
        if (!bare.empty()) pieces.push_back(std::move(bare));
    }
    return pieces;
}

// The positions whose piece is exactly "1".
std::vector<int> MarkedPositions(std::string_view text) {
    std::vector<int> marked;
    const std::vector<std::string> pieces = CommaPieces(text);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        // "1,0,1" gives 0 and 2. The comparison is on text, so "01" or "true" does not count, and
        // positions are those left after CommaPieces has dropped the empty pieces.
        if (pieces[k] == "1") marked.push_back(static_cast<int>(k));
    }
    return marked;
}

// Completion is tested before expiry, so an event that was completed and whose window has since
// passed still ends as a success. The time of completion is not read from the record; the moment
// of conversion takes its place. An event neither completed nor past its end keeps the finish
// fields it was constructed with.
void FillBaseSEOfferState(SEStateBase& state, const AirOfferDistributionStruct& distribution, const XmlElement& event) {
    state.StartedSec = XmlUtils::GetAttributeInt(event, "startedTime");
    if (XmlUtils::GetAttributeBool(event, "completed")) {
        state.FinishedSec = TimeHelper::NowTotalSeconds();
        state.FinishReason = OfferFinishReason::Success;
    } else if (distribution.Till < TimeHelper::NowTotalSeconds()) {
        state.FinishedSec = distribution.Till;
        state.FinishReason = OfferFinishReason::Expired;
    }
}

// For the staged kinds, whose "levelsComplete" is one number on the event element. A marathon
// keeps a list per stage in its custom block, so it calls FillBaseSEOfferState directly.
void FillSimpleSEOfferState(SEStateBase& state, const AirOfferDistributionStruct& distribution,
                            const XmlElement& event) {
    FillBaseSEOfferState(state, distribution, event);
    state.WelcomeSceneSeen = XmlUtils::GetAttributeBool(event, "welcomeSceneSeen");
    state.LevelsComplete = XmlUtils::GetAttributeInt(event, "levelsComplete");
    // The last visit matters only as a sign that there was one; the time itself is not kept.
    state.WindowWasOpened = XmlUtils::GetAttributeDouble(event, "lastVisit") > 0;
}

// The last step of each conversion here. The manifest must be made before PopulateOffers, which
// leaves out a state whose entry is not valid.
void Add(PlayerProgress& progress, const std::shared_ptr<SEStateBase>& state, std::string_view type,
         const AirOfferDistributionStruct& distribution, const XmlElement& event) {
    GenerateManifestForOffer(type, *state, distribution, GetActiveFromData(event));
    PopulateOffers(progress.OffersState, state);
}

void ConvertSESimple(const XmlElement& event, PlayerProgress& progress, const std::string& id,
                     const AirOfferDistributionStruct& distribution) {
    // The empty entry only satisfies the constructor; Add replaces it through
    // GenerateManifestForOffer.
    auto state = std::make_shared<SEStateDefault>(id, ManifestEntry());
    FillSimpleSEOfferState(*state, distribution, event);
    Add(progress, state, StagedType, distribution, event);
}

void ConvertSEBlockers(const XmlElement& event, PlayerProgress& progress, const std::string& id,
                       const AirOfferDistributionStruct& distribution) {
    auto state = std::make_shared<SEStateBlockers>(id, ManifestEntry());
    FillSimpleSEOfferState(*state, distribution, event);
    // Kept as text because it is used twice: parsed as the number of keys collected, and compared
    // below with the count last shown.
    const std::string keys = Custom(event, "keys");
    state->BlockerKeysCollected = CommonUtils::GetIntSafe(keys);
    state->LastUnlockedStageInd = CommonUtils::GetIntSafe(Custom(event, "unblockedStageIndex"));
    // The two counts are compared as written, not as numbers, so "3" matches "3" but not "03".
    state->LastSeenIsEnoughKeys = Custom(event, "lastSeenIconKeys") == keys;
    Add(progress, state, StagedType, distribution, event);
}

void ConvertSERevert(const XmlElement& event, PlayerProgress& progress, const std::string& id,
                     const AirOfferDistributionStruct& distribution) {
    auto state = std::make_shared<SEStateRollBack>(id, ManifestEntry());
    FillSimpleSEOfferState(*state, distribution, event);
    state->RollbackLoopId = CommonUtils::GetIntSafe(Custom(event, "loopId"));
    state->LevelFailedSceneSeen = CommonUtils::GetBoolSafe(Custom(event, "defeatSceneSeen"));
    state->MapTutorialCompleted = CommonUtils::GetBoolSafe(Custom(event, "tutorialRevertWithLivesSEWinComplete"));
    state->MaxLevelsComplete = CommonUtils::GetIntSafe(Custom(event, "levelsCompleteBestResultForRevert"));
    // This one comes from the event element; the other rollback fields above it come from the
    // custom block.
    state->LastLevelChangeSeconds = XmlUtils::GetAttributeLong(event, "customTime");
    Add(progress, state, StagedType, distribution, event);
}

void ConvertSEMarathon(const XmlElement& event, PlayerProgress& progress, const std::string& id,
                       const AirOfferDistributionStruct& distribution) {
    auto state = std::make_shared<SEStateMarathon>(id, ManifestEntry());
    FillBaseSEOfferState(*state, distribution, event);
    state->WelcomeSceneSeen = XmlUtils::GetAttributeBool(event, "welcomeSceneSeen");

    // The list gives one count per stage, keyed by position: "3,5,0" becomes stage 0 with 3
    // levels, stage 1 with 5 and stage 2 with 0. Without the text the map stays as the state was
    // constructed.
    if (const std::string levels = Custom(event, "levelsComplete"); !levels.empty()) {
        std::map<int, int> byStage;
        const std::vector<std::string> pieces = CommaPieces(levels);
        // A count that is not a number fails the conversion of the offers, as a damaged save should.
        for (std::size_t k = 0; k < pieces.size(); ++k) byStage[static_cast<int>(k)] = CommonUtils::GetInt(pieces[k]);
        state->LevelsCompleteInStage = std::move(byStage);
    }
    // Both lists are flags by stage position, turned into the indexes that are set: "1,1,0"
    // becomes 0 and 1.
    state->StageWelcomeCutscenesSeen = MarkedPositions(Custom(event, "introSceneSeen"));
    state->RewardsTaken = MarkedPositions(Custom(event, "rewardsAcquired"));
    state->LastSeenLevelsComplete = CommonUtils::GetIntSafe(Custom(event, "lastSeenCurrency"));
    state->LastSeenStage = CommonUtils::GetIntSafe(Custom(event, "lastSeenStageIndex"));
    // No stage start is read from the old record, so the stage is dated from the start of the
    // event's window.
    state->CurrentStageStartTime = distribution.From;
    state->PreCompleteReason = MarathonPreCompleteReason::None;
    // Stages are indexed from 0 in the lists above, so -1 names none of them.
    state->CurrentStage = -1;
    Add(progress, state, MarathonType, distribution, event);
}

// The first matching row wins, so the order of the table decides when an id fits several rows. A
// row fits by its full id or by a part found anywhere in the id: a part "Castle" fits
// "SE_Castle_7". An empty part is skipped because find would report it in every id, and that row
// would then catch all events. An id that fits no row is a simple event.
StagedSEType KindOf(const std::string& eventId, const GameData& gameData) {
    for (const SEMigrationTemplate& row : gameData.Templates().GetAllSEMigrationTemplates()) {
        if (row.SEIdFull == eventId || (!row.SEIdPartial.empty() && eventId.find(row.SEIdPartial) != std::string::npos))
            return row.SEType;
    }
    return StagedSEType::Simple;
}

}  // namespace

// Reads the shared fields of each record once and hands them to the converter of its kind. One
// record that cannot be used is skipped without stopping the others.
void ConvertSpecialEventStates(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    const XmlElement events = Below(root, "specialEventsData");
    if (!events) return;
    for (const XmlElement& event : RecordsOf(events, "specialEventsData")) {
        const std::string id = XmlUtils::GetAttributeString(event, "eventID");
        const AirOfferDistributionStruct distribution = GetDistributionStruct(event, "fixed");
        // The same test as IsAccepted, written out because an event keeps its id in "eventID",
        // where IsAccepted looks for "id".
        if (id.empty() || distribution.From <= 0 || distribution.Till <= 0) continue;

        // Marathons are settled by this flag before the table is asked, so a row that happens to
        // fit a marathon's id has no effect.
        if (XmlUtils::GetAttributeBool(event, "postscript")) {
            ConvertSEMarathon(event, progress, id, distribution);
            continue;
        }
        switch (KindOf(id, gameData)) {
            case StagedSEType::Blockers: ConvertSEBlockers(event, progress, id, distribution); break;
            case StagedSEType::Rollback: ConvertSERevert(event, progress, id, distribution); break;
            // Takes the simple kind and any other kind without a case above.
            default: ConvertSESimple(event, progress, id, distribution); break;
        }
    }
}

}  // namespace Kavro::AirToVelqorMigrateHelper
