// The tables of the design data and every way to look something up in them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/templates/EconomyTemplates.h"
#include "gamedata/templates/ServiceTemplates.h"
#include "gamedata/templates/TemplateTable.h"
#include "gamedata/templates/TownTemplates.h"

namespace Kavro {

class JsonValue;
struct LevelInfo;

// Never changes once built, so any thread may read it. A look-up that returns a reference throws when nothing matches;
// one that returns a pointer gives null. Lists are in the order of the document.
class TemplatesData {
public:
    // Builds the tables from the design-data document and validates them. Throws at the first fault.
    explicit TemplatesData(const JsonValue& document);

    const std::string& GetGameSetting(GameSettingId id) const;
    const std::string* FindGameSetting(GameSettingId id) const;
    // A feature is on unless a row switches it off.
    bool IsGameFeatureAvailable(GameFeatures feature) const;

    bool ItemExists(std::string_view id) const { return _itemTemplates.Find(id); }
    bool ShopOfferExists(std::string_view id) const { return _shopOfferTemplates.Find(id); }
    bool InAppProductExists(std::string_view id) const { return _inAppTemplates.Find(id); }
    // No building has an empty id, even where a row leaves its id empty.
    bool BuildingExists(std::string_view id) const { return !id.empty() && _buildingTemplates.Find(id); }
    bool QuestExists(std::string_view id) const { return _questTemplates.Find(id); }
    bool HasCollectionTemplate(std::string_view id) const { return _collectionTemplates.Find(id); }
    bool Match3MechanicPreviewTemplateExists(std::string_view id) const { return _m3PreviewTemplates.Find(id); }

    const ItemTemplate& GetItemTemplate(std::string_view id) const;
    const TrickTemplate& GetTrickTemplate(TrickId id) const;
    const std::string& GetTrickItemId(TrickId id) const { return GetTrickTemplate(id).ItemId; }
    const ShopOfferTemplate& GetShopOfferTemplate(std::string_view id) const;
    const MateTemplate& GetMateTemplate(MateId id) const;
    const DiscountTemplate& GetDiscountTemplate(PurchaseUILocation location) const;
    // The sound's name in the sound library.
    const std::string& GetSound(SoundIds id) const;

    // The product with exactly this id, else the first whose id contains the text.
    const InAppProductTemplate& GetInAppProductTemplate(std::string_view text) const;
    bool HasInAppProductTemplate(std::string_view text) const { return FindInAppProduct(text); }

    // These log an error when nothing matches.
    const OfferPackTemplate* GetOfferPackTemplate(std::string_view id) const;
    const BuildingTemplate* GetBuildingTemplate(std::string_view id) const;
    const QuestTemplate* GetQuestTemplate(std::string_view id) const;
    const BoosterTemplate* GetBoosterTemplate(BoosterId id) const;
    const PuzzleTemplate* GetPuzzleTemplate(std::string_view id) const;
    const BankTemplate* GetBankTemplate(std::string_view id) const;
    const CollectionTemplate* GetCollectionTemplate(std::string_view id) const;

    // These do not.
    const ReturnVisitTemplate* GetReturnVisitTemplate(std::string_view id) const;
    const ABTestTemplate* GetABTestSafe(std::string_view id) const { return _ABTestTemplates.Find(id); }
    const AvatarTemplate* TryGetAvatarTemplate(std::string_view id) const {
        return id.empty() ? nullptr : _avatarTemplates.Find(id);
    }
    // The last wheel on every seventh day, else the first.
    const DailyBonusSlotRewardsTemplate* GetDailyBonusSlotsTemplate(int day) const;
    const DailyBonusTemplate* GetDailyBonusTemplate(int index) const;
    int GetDailyBonusTemplatesCount() const { return static_cast<int>(_dailyBonusTemplates.size()); }

    // A fraction from 0 to 1, or -1 for a level without a row of its own.
    float GetDifficultyForLevel(const LevelInfo& level) const;
    // An entry for each row, even where two rows hold equal rewards.
    std::vector<std::pair<std::vector<Reward>, float>> GetPrizePieceRandomRewardsWithProbabilities() const;

    const std::vector<ItemTemplate>& GetAllItemTemplates() const { return _itemTemplates.Rows(); }
    const std::vector<ShopOfferTemplate>& GetAllShopOffers() const { return _shopOfferTemplates.Rows(); }
    const std::vector<InAppProductTemplate>& GetAllInappProductTemplates() const { return _inAppTemplates.Rows(); }
    const std::vector<OfferPackTemplate>& GetAllOfferPackTemplates() const { return _offerPackTemplates.Rows(); }
    const std::vector<BuildingTemplate>& GetAllBuildingsTemplates() const { return _buildingTemplates.Rows(); }
    const std::vector<QuestTemplate>& GetAllQuests() const { return _questTemplates.Rows(); }
    const std::vector<BoosterTemplate>& GetAllBoosterTemplates() const { return _boosterTemplates.Rows(); }
    const std::vector<PuzzleTemplate>& GetAllPuzzleTemplates() const { return _puzzleTemplates.Rows(); }
    const std::vector<BankTemplate>& GetAllBankTemplates() const { return _bankTemplates.Rows(); }
    const std::vector<SoundDataTemplate>& SoundDataTemplates() const { return _soundDataTemplates.Rows(); }
    const std::vector<Match3MechanicPreviewTemplate>& GetMatch3MechanicPreviewTemplates() const {
        return _m3PreviewTemplates.Rows();
    }
    const std::vector<PayerTypeTemplate>& GetAllPayerTypeTemplates() const { return _payerTypesTemplates; }
    const std::vector<ReturnVisitTemplate>& GetReturnVisitTemplates() const { return _returnVisitTemplates; }
    const std::vector<CustomLoadingScreenTemplate>& GetAllCustomLoadingScreenTemplates() const {
        return _customLoadingScreenTemplates;
    }
    const std::vector<MateTemplate>& GetAllMatesTemplates() const { return _mateTemplates.Rows(); }
    const std::vector<CollectionTemplate>& GetAllCollections() const { return _collectionTemplates.Rows(); }
    const std::vector<ABTestTemplate>& GetAllABTests() const { return _ABTestTemplates.Rows(); }
    const std::vector<AchievementTemplate>& GetAllAchievementTemplates() const { return _achievementTemplates.Rows(); }
    const std::vector<SEMigrationTemplate>& GetAllSEMigrationTemplates() const { return _seMigrationTemplates; }
    const std::vector<AvatarTemplate>& GetAllAvatarTemplates() const { return _avatarTemplates.Rows(); }

private:
    const InAppProductTemplate* FindInAppProduct(std::string_view text) const;
    void ValidateGameData() const;

    TemplateTable<GameSettingId, GameSettingTemplate> _gameSettingsTemplates;
    TemplateTable<std::string, ItemTemplate> _itemTemplates;
    TemplateTable<TrickId, TrickTemplate> _trickTemplates;
    TemplateTable<std::string, ShopOfferTemplate> _shopOfferTemplates;
    TemplateTable<std::string, InAppProductTemplate> _inAppTemplates;
    TemplateTable<std::string, OfferPackTemplate> _offerPackTemplates;
    TemplateTable<std::string, BuildingTemplate> _buildingTemplates;
    TemplateTable<std::string, QuestTemplate> _questTemplates;
    TemplateTable<BoosterId, BoosterTemplate> _boosterTemplates;
    TemplateTable<std::string, PuzzleTemplate> _puzzleTemplates;
    TemplateTable<std::string, BankTemplate> _bankTemplates;
    TemplateTable<GameFeatures, FeatureAvailableTemplate> _gameFeatureSettingsTemplates;
    std::vector<DailyBonusSlotRewardsTemplate> _dailyBonusSlotRewardsTemplates;
    std::vector<DailyBonusTemplate> _dailyBonusTemplates;
    TemplateTable<SoundIds, SoundDataTemplate> _soundDataTemplates;
    TemplateTable<std::string, Match3MechanicPreviewTemplate> _m3PreviewTemplates;
    std::vector<PayerTypeTemplate> _payerTypesTemplates;
    TemplateTable<PurchaseUILocation, DiscountTemplate> _discountTemplates;
    std::vector<PrizePieceRandomRewardTemplate> _prizePieceRandomRewardTemplates;
    std::vector<ReturnVisitTemplate> _returnVisitTemplates;
    std::vector<CustomLoadingScreenTemplate> _customLoadingScreenTemplates;
    TemplateTable<MateId, MateTemplate> _mateTemplates;
    TemplateTable<std::string, CollectionTemplate> _collectionTemplates;
    TemplateTable<std::string, ABTestTemplate> _ABTestTemplates;
    TemplateTable<std::string, M3DiffChanceTemplate> _m3DiffChanceTemplates;
    TemplateTable<std::string, AchievementTemplate> _achievementTemplates;
    std::vector<SEMigrationTemplate> _seMigrationTemplates;
    TemplateTable<std::string, AvatarTemplate> _avatarTemplates;
};

}  // namespace Kavro
