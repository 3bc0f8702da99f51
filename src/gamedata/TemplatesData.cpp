/*
 * Builds the tables of design data from one parsed JSON document and answers lookups in them. The
 * constructor reads keyed tables through Fill and plain lists through ToList, then runs
 * ValidateGameData once everything is in place. A fault found while filling is logged and thrown,
 * so no partly filled object comes into being. Lookups differ in how they treat a missing row:
 * some throw, some log and give null, and some give null or a default quietly. Returned pointers
 * and references lead into the tables, so they must not outlive this object.
 */
#include "gamedata/TemplatesData.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "gamedata/levels/LevelInfo.h"

namespace Kavro {

namespace {

// Level 12 in group "a" becomes "12_a". Filling the difficulty table and looking a level up must
// both go through here, or the keys would no longer match.
std::string LevelKey(int levelId, std::string_view group) {
    return fmt::format("{}_{}", levelId, group);
}

// The optional tells a table that is left out from one that is there but empty. Fill treats the
// two alike, while ToList rejects the first.
template <class Row>
std::optional<std::vector<Row>> ReadRows(const JsonValue& document, std::string_view name) {
    std::optional<std::vector<Row>> rows;
    JsonFields(document).Add(name, rows);
    return rows;
}

// The log line names the table and the step, but the exception carries only the error text. As it
// never returns, callers may go on as if their check had passed.
[[noreturn]] void FailTable(std::string_view name, std::string_view step, const std::string& error) {
    GameLogger::LogError(fmt::format("{}.{} error: {}", name, step, error));
    throw std::runtime_error(error);
}

// Whether the row at `index` of the table gives its "Id": left out or null it has none, where an empty text is a key
// like any other.
bool GivesId(const JsonValue& document, std::string_view name, std::size_t index) {
    // Looks at the raw JSON because in a parsed row a missing Id and an empty one can look the
    // same.
    const JsonValue* rows = document.Find(name);
    if (!rows || !rows->IsArray() || index >= rows->AsArray().size()) return false;
    const JsonValue& row = rows->AsArray()[index];
    const JsonValue* id = row.IsObject() ? row.Find("Id") : nullptr;
    return id && !id->IsNull();
}

// A document may leave out a keyed table. A table keyed by a text field of its rows needs that text in every row; one
// keyed by an enumeration takes a missing one as its first value, and a key made of several fields is always there.
template <class Key, class Row, class KeyOf>
void Fill(TemplateTable<Key, Row>& table, const JsonValue& document, std::string_view name, KeyOf keyOf) {
    // True only for a text key taken straight from a field. The difficulty table also has text
    // keys, but builds them with a lambda, so it skips the check for a given Id. GivesId looks for
    // "Id" alone, so a table keyed by a text field of another name would have all its rows
    // refused.
    constexpr bool keyedByText = std::is_same_v<Key, std::string> && std::is_member_object_pointer_v<KeyOf>;
    std::vector<Row> rows = ReadRows<Row>(document, name).value_or(std::vector<Row>());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The key is a copy, since the row itself is moved into the table below.
        const Key key = std::invoke(keyOf, rows[i]);
        const std::string keyText = Json::ToText(key);

        // GivesId finds the row by its position, so rows must keep the order and number of the
        // document's array.
        if (keyedByText && !GivesId(document, name, i)) FailTable(name, "ToDictionary", "A row has no key");
        // A repeated key fails the whole document instead of letting one row replace the other.
        // Two items with the id "ruby" are enough.
        if (!table.Add(key, std::move(rows[i]))) FailTable(name, "ToDictionary", "Two rows have the key " + keyText);
    }
}

// It may not leave out a list.
template <class Row>
std::vector<Row> ToList(const JsonValue& document, std::string_view name) {
    auto rows = ReadRows<Row>(document, name);
    // An empty array passes; only a list that was not read at all fails.
    if (!rows) FailTable(name, "ToList", fmt::format("The document has no {}", name));
    return std::move(*rows);
}

// Takes keyed tables and plain lists alike, as long as iterating gives rows derived from
// GameDataTemplateBase. Each row is checked by itself before its links to other tables are
// followed. The results of the calls are not used, so a row can stop the load only by throwing.
template <class Rows>
void ValidateCollection(const Rows& rows, const TemplatesData& templates) {
    for (const GameDataTemplateBase& row : rows) {
        row.ValidateSelf();
        row.ValidateReferences(templates);
    }
}

// Enumeration keys are written by name and text keys as they are. The choice has to be made at
// compile time, as append does not accept an enumeration.
template <class Key>
std::string NotFound(std::string_view message, Key key) {
    if constexpr (std::is_enum_v<Key>) {
        return std::string(message) + EnumName(key);
    } else {
        return std::string(message).append(key);
    }
}

// For rows the game cannot do without: the caller gets a reference and needs no null check, but a
// missing row throws out_of_range.
template <class Row, class Key>
const Row& OrThrow(const Row* row, std::string_view message, Key key) {
    if (!row) throw std::out_of_range(NotFound(message, key));
    return *row;
}

// For rows whose absence the caller can handle: it leaves an error line and passes the null on, so
// the result must be checked before use.
template <class Row, class Key>
const Row* OrLog(const Row* row, std::string_view message, Key key) {
    if (!row) GameLogger::LogError(NotFound(message, key));
    return row;
}

}  // namespace

// The quoted names are keys of the document and do not always match the members: _boosterTemplates
// is read from "BoostersTemplates" and _gameFeatureSettingsTemplates from
// "FeatureAvailabilityTemplates". Change them only together with the data.
TemplatesData::TemplatesData(const JsonValue& document) {
    Fill(_gameSettingsTemplates, document, "GameSettingsTemplates", &GameSettingTemplate::GameSettingId);
    Fill(_itemTemplates, document, "ItemTemplates", &ItemTemplate::Id);
    Fill(_trickTemplates, document, "TrickTemplates", &TrickTemplate::Id);
    Fill(_shopOfferTemplates, document, "ShopOfferTemplates", &ShopOfferTemplate::Id);
    Fill(_inAppTemplates, document, "InAppProductTemplates", &InAppProductTemplate::Id);
    Fill(_offerPackTemplates, document, "OfferPackTemplates", &OfferPackTemplate::Id);
    Fill(_buildingTemplates, document, "BuildingTemplates", &BuildingTemplate::Id);
    Fill(_questTemplates, document, "QuestTemplates", &QuestTemplate::Id);
    Fill(_boosterTemplates, document, "BoostersTemplates", &BoosterTemplate::BoosterId);
    Fill(_puzzleTemplates, document, "PuzzleTemplates", &PuzzleTemplate::Id);
    Fill(_bankTemplates, document, "BankTemplates", &BankTemplate::Id);
    Fill(_gameFeatureSettingsTemplates, document, "FeatureAvailabilityTemplates", &FeatureAvailableTemplate::Name);
    // The order of this list matters, as GetDailyBonusSlotsTemplate picks its first or last row.
    _dailyBonusSlotRewardsTemplates = ToList<DailyBonusSlotRewardsTemplate>(document, "DailyBonusSlotRewardsTemplates");
    _dailyBonusTemplates = ToList<DailyBonusTemplate>(document, "DailyBonusTemplates");
    Fill(_soundDataTemplates, document, "SoundTemplates", &SoundDataTemplate::SoundId);
    Fill(_m3PreviewTemplates, document, "Match3MechanicPreviewTemplates", &Match3MechanicPreviewTemplate::Id);
    _payerTypesTemplates = ToList<PayerTypeTemplate>(document, "PayerTypeTemplates");
    // Keyed by the place of purchase, so a second discount for the same place is refused as a
    // duplicate.
    Fill(_discountTemplates, document, "DiscountTemplates", &DiscountTemplate::PurchaseUILocation);
    _prizePieceRandomRewardTemplates =
        ToList<PrizePieceRandomRewardTemplate>(document, "PrizePieceRandomRewardTemplates");
    _returnVisitTemplates = ToList<ReturnVisitTemplate>(document, "ReturnVisitTemplates");
    _customLoadingScreenTemplates = ToList<CustomLoadingScreenTemplate>(document, "CustomLoadingScreenTemplates");
    Fill(_mateTemplates, document, "MateTemplates", &MateTemplate::Id);
    Fill(_collectionTemplates, document, "CollectionTemplates", &CollectionTemplate::Id);
    Fill(_ABTestTemplates, document, "ABTestTemplates", &ABTestTemplate::Id);
    // The key joins the level id and the group, so one level may have a row for each group.
    Fill(_m3DiffChanceTemplates, document, "M3DiffChanceTemplates",
         [](const auto& row) { return LevelKey(row.Id, row.LevelGroup); });
    Fill(_achievementTemplates, document, "AchievementTemplates", &AchievementTemplate::Id);
    _seMigrationTemplates = ToList<SEMigrationTemplate>(document, "SEMigrationTemplates");
    Fill(_avatarTemplates, document, "AvatarTemplates", &AvatarTemplate::Id);

    // Has to stay last: a row's references may point to any table, including one filled after its
    // own.
    ValidateGameData();
}

// Feature switches, prize-piece rewards and A/B tests are taken as they come.
void TemplatesData::ValidateGameData() const {
    // A new table is checked only if it gets a line here. The order of the lines affects just
    // which fault is met first, as all tables are already filled.
    ValidateCollection(_gameSettingsTemplates, *this);
    ValidateCollection(_itemTemplates, *this);
    ValidateCollection(_trickTemplates, *this);
    ValidateCollection(_shopOfferTemplates, *this);
    ValidateCollection(_inAppTemplates, *this);
    ValidateCollection(_offerPackTemplates, *this);
    ValidateCollection(_bankTemplates, *this);
    ValidateCollection(_buildingTemplates, *this);
    ValidateCollection(_questTemplates, *this);
    ValidateCollection(_boosterTemplates, *this);
    ValidateCollection(_puzzleTemplates, *this);
    ValidateCollection(_dailyBonusSlotRewardsTemplates, *this);
    ValidateCollection(_dailyBonusTemplates, *this);
    ValidateCollection(_soundDataTemplates, *this);
    ValidateCollection(_m3PreviewTemplates, *this);
    ValidateCollection(_payerTypesTemplates, *this);
    ValidateCollection(_discountTemplates, *this);
    ValidateCollection(_returnVisitTemplates, *this);
    ValidateCollection(_customLoadingScreenTemplates, *this);
    ValidateCollection(_mateTemplates, *this);
    ValidateCollection(_collectionTemplates, *this);
    ValidateCollection(_m3DiffChanceTemplates, *this);
    ValidateCollection(_achievementTemplates, *this);
    ValidateCollection(_seMigrationTemplates, *this);
    ValidateCollection(_avatarTemplates, *this);
}

// For settings that must exist. Where a setting may be absent, FindGameSetting gives null without
// an exception or a log line.
const std::string& TemplatesData::GetGameSetting(GameSettingId id) const {
    return OrThrow(_gameSettingsTemplates.Find(id), "GameSettingsTemplate doesn't have key: ", id).Value;
}

const std::string* TemplatesData::FindGameSetting(GameSettingId id) const {
    const GameSettingTemplate* row = _gameSettingsTemplates.Find(id);
    return row ? &row->Value : nullptr;
}

bool TemplatesData::IsGameFeatureAvailable(GameFeatures feature) const {
    const FeatureAvailableTemplate* row = _gameFeatureSettingsTemplates.Find(feature);
    // A feature without a row counts as available, so the data needs rows only for what it wants
    // to switch off.
    return !row || row->Available;
}

const ItemTemplate& TemplatesData::GetItemTemplate(std::string_view id) const {
    return OrThrow(_itemTemplates.Find(id), "No itemTemplate with id: ", id);
}

const TrickTemplate& TemplatesData::GetTrickTemplate(TrickId id) const {
    return OrThrow(_trickTemplates.Find(id), "No trickTemplate with id: ", id);
}

const ShopOfferTemplate& TemplatesData::GetShopOfferTemplate(std::string_view id) const {
    return OrThrow(_shopOfferTemplates.Find(id), "No ShopOfferTemplate with id: ", id);
}

const MateTemplate& TemplatesData::GetMateTemplate(MateId id) const {
    return OrThrow(_mateTemplates.Find(id), "No mateTemplate with id: ", id);
}

const DiscountTemplate& TemplatesData::GetDiscountTemplate(PurchaseUILocation location) const {
    // Does not go through OrThrow, so a missing discount is a runtime_error where the other
    // throwing getters give out_of_range. A handler for one of these types does not catch the
    // other.
    if (const DiscountTemplate* row = _discountTemplates.Find(location)) return *row;
    throw std::runtime_error(
        fmt::format("No discount template with type '{0}' found in game data", EnumName(location)));
}

const std::string& TemplatesData::GetSound(SoundIds id) const {
    // The row is found by its enumeration key, but what is returned is its text Id.
    return OrThrow(_soundDataTemplates.Find(id), "SoundDataTemplate doesn't have key: ", id).Id;
}

const InAppProductTemplate& TemplatesData::GetInAppProductTemplate(std::string_view text) const {
    // Shares the search of FindInAppProduct, so a part of an id is enough here too; it throws only
    // when no id contains the text.
    return OrThrow(FindInAppProduct(text), "No InAppProductTemplate with id: ", text);
}

const InAppProductTemplate* TemplatesData::FindInAppProduct(std::string_view text) const {
    // The exact id goes first, or buying pack_1 could grant pack_10.
    if (const InAppProductTemplate* exact = _inAppTemplates.Find(text)) return exact;

    // The text has to lie within the row's id, not the other way round: "pack" finds "pack_10",
    // but "pack_10" does not find "pack". If several ids contain it, the first in the table's
    // order is taken.
    const auto found = std::ranges::find_if(_inAppTemplates,
                                            [text](const auto& row) { return row.Id.find(text) != std::string::npos; });
    return found == _inAppTemplates.end() ? nullptr : &*found;
}

// This getter and the ones down to GetCollectionTemplate log a missing row and return null.
const OfferPackTemplate* TemplatesData::GetOfferPackTemplate(std::string_view id) const {
    return OrLog(_offerPackTemplates.Find(id), "No OfferPackTemplate with id: ", id);
}

const BuildingTemplate* TemplatesData::GetBuildingTemplate(std::string_view id) const {
    return OrLog(_buildingTemplates.Find(id), "No BuildingTemplate with id: ", id);
}

const QuestTemplate* TemplatesData::GetQuestTemplate(std::string_view id) const {
    return OrLog(_questTemplates.Find(id), "No QuestTemplate with id: ", id);
}

const BoosterTemplate* TemplatesData::GetBoosterTemplate(BoosterId id) const {
    return OrLog(_boosterTemplates.Find(id), "No BoosterTemplate with id: ", id);
}

const PuzzleTemplate* TemplatesData::GetPuzzleTemplate(std::string_view id) const {
    return OrLog(_puzzleTemplates.Find(id), "No puzzle template with id: ", id);
}

const BankTemplate* TemplatesData::GetBankTemplate(std::string_view id) const {
    return OrLog(_bankTemplates.Find(id), "No BankTemplate with id: ", id);
}

const CollectionTemplate* TemplatesData::GetCollectionTemplate(std::string_view id) const {
    return OrLog(_collectionTemplates.Find(id), "No CollectionTemplate with id: ", id);
}

const ReturnVisitTemplate* TemplatesData::GetReturnVisitTemplate(std::string_view id) const {
    // These rows are a list and not a keyed table, so the search goes row by row and nothing
    // refuses a repeated id: the first match wins. A missing id gives null without a log line.
    const auto found = std::ranges::find(_returnVisitTemplates, id, &ReturnVisitTemplate::Id);
    return found == _returnVisitTemplates.end() ? nullptr : &*found;
}

const DailyBonusSlotRewardsTemplate* TemplatesData::GetDailyBonusSlotsTemplate(int day) const {
    if (_dailyBonusSlotRewardsTemplates.empty()) return nullptr;
    // Counting days from 0, the seventh day of each week takes the last row and the others take
    // the first: days 0 to 5 give the front, 6 the back, 7 the front again and 13 the back. Rows
    // in between are not used, and a single row serves all days.
    return day % 7 == 6 ? &_dailyBonusSlotRewardsTemplates.back() : &_dailyBonusSlotRewardsTemplates.front();
}

const DailyBonusTemplate* TemplatesData::GetDailyBonusTemplate(int index) const {
    // An index outside the list, negative ones included, gives null, so callers can step past the
    // last bonus without checking the count first.
    return index >= 0 && index < GetDailyBonusTemplatesCount() ? &_dailyBonusTemplates[index] : nullptr;
}

float TemplatesData::GetDifficultyForLevel(const LevelInfo& level) const {
    const M3DiffChanceTemplate* row = _m3DiffChanceTemplates.Find(LevelKey(level.LevelId, level.LevelGroup));
    // The chance is kept in percent: 35 gives 0.35. The cast comes before the division so that the
    // fraction is not lost. A level without a row gives -1, which callers must tell apart from a
    // real chance of 0.
    return row ? static_cast<float>(row->DiffucultyChance) / 100 : -1;
}

// The second value is the row's Probability as it stands, neither divided by 100 nor scaled to a
// sum of 1, so treat it as a relative weight. The rewards are copied, so the caller may change the
// result without touching the tables.
std::vector<std::pair<std::vector<Reward>, float>> TemplatesData::GetPrizePieceRandomRewardsWithProbabilities() const {
    std::vector<std::pair<std::vector<Reward>, float>> weights;
    for (const auto& row : _prizePieceRandomRewardTemplates)
        weights.emplace_back(row.Rewards, static_cast<float>(row.Probability));
    return weights;
}

}  // namespace Kavro
