// Whatever occupies a cell: a stack of element models, bottom first, with the states that running steps hold on it.
// Board code asks the chip, and the chip combines its states with the answer of its top model or of all its models.
#pragma once

#include <vector>

#include "match3/engine/chips/ChipModelBase.h"
#include "match3/engine/grid/IPoint.h"

namespace Kavro::Match3 {

class ChipModelTimeBomb;

enum class ChipState { FALLING, BORNING, SWAPING, FREEZED, PROTECTED_FROM_HIT, MATCHING, HITTED, PETARD_TARGET };
enum class PrizePieceFlow { Easy, EasyStrict, Hard };

// A state that lasts until every step that added it has removed it.
class ChipDynamicState {
public:
    void Add() { ++_value; }
    void Remove() { --_value; }
    bool Exists() const { return _value > 0; }
    int Count() const { return _value; }

private:
    int _value = 0;
};

struct ChipStatesStruct {
    ChipDynamicState& GetStateObjectByType(ChipState state);

    ChipDynamicState Falling;
    ChipDynamicState Borning;
    ChipDynamicState Swaping;
    ChipDynamicState Freezed;
    ChipDynamicState ProtectedFromHit;
    ChipDynamicState Matching;
    ChipDynamicState Hitted;
    ChipDynamicState PetardTarget;
};

// Facts about the stack, which its models keep up to date as they come and go.
struct ChipProperties {
    bool HasColor() const { return Color >= 0; }
    bool IsTimeBomb() const { return ModelTimeBomb != nullptr; }
    bool IsClock() const { return IsClockRoot || IsClockChild; }

    int Color = -1;  // What matching compares: a ChipColor, the violet gem's code, or -1.
    int FallGroupId = 0;
    Kavro::BonusType BonusType = Kavro::BonusType::NONE;
    ChipColor CoverColor = ChipColor::NONE;
    ChipModelTimeBomb* ModelTimeBomb = nullptr;

    // Pieces.
    bool IsSimpleColorChip = false;
    bool HasArrow = false;
    bool HasMagicBall = false;
    bool HasPetard = false;
    bool HasAddMoves = false;
    bool HasHourglass = false;
    bool HasDice = false;

    // Layers and obstacles.
    bool HasIce = false;
    bool HasChain = false;
    bool HasWax = false;
    bool HasLens = false;
    bool HasMultiLevelGlass = false;
    bool HasCover = false;
    bool HasCogWheel = false;
    bool IsBlack = false;
    bool IsStone = false;
    bool IsBlackStone = false;
    bool IsColorStone = false;
    bool HasSimpleSpiderWeb = false;
    bool HasMetalSpiderWeb = false;

    // Creatures.
    bool HasSpider = false;
    bool HasOwl = false;
    bool IsToad = false;
    bool HasRaven = false;
    bool HasFlower = false;
    bool HasFish = false;
    bool HasFishBox = false;
    bool HasShell = false;
    bool HasTornado = false;
    bool IsLizard = false;
    bool IsLizardMove = false;
    bool IsLizardTarget = false;

    // Fixtures and big elements.
    bool IsBonusBox = false;
    bool IsCannon = false;
    bool HasMechanicalClock = false;
    bool HasBookShelf = false;
    bool HasBookShelfRoot = false;
    bool HasBookShelfChild = false;
    bool HasLamp = false;
    bool HasLampRoot = false;
    bool HasLampChild = false;
    bool IsClockRoot = false;
    bool IsClockChild = false;
    bool IsChest = false;
    bool IsChestRoot = false;
    bool IsChestChild = false;

    // Marks of the competitions.
    bool HasTicket = false;
    bool HasPropeller = false;
};

class Chip : public VisualHolder {
public:
    explicit Chip(IPoint pos) : Pos(pos) {}

    // The stack.
    const std::vector<ChipModelBase*>& Models() const { return _models; }
    ChipModelBase* TopModel() const { return _topModel; }
    void AddModel(ChipModelBase* model);
    void ReplaceModel(ChipModelBase* oldModel, ChipModelBase* newModel);
    void RemoveTopModel();
    void RemoveAllModels();

    // The lowest model of a class or of one derived from it.
    template <class Model>
    Model* FindModel() const {
        for (ChipModelBase* model : _models) {
            if (auto* found = dynamic_cast<Model*>(model)) return found;
        }
        return nullptr;
    }

    void OnChangedPosition(ChipChangePositionReason reason);
    void ActualizeVisualPosition();
    void OrderVisualModelsInChip();

    // States.
    bool HasNoStates() const { return !IsBusy() && !States.Matching.Exists() && !States.PetardTarget.Exists(); }
    bool CanBeHittedNow() const { return !IsMoving() && !States.ProtectedFromHit.Exists(); }
    bool CanSwapNow() const { return !IsBusy() && Top(&ChipModelBase::IsSwapable); }
    bool CanFallNow() const { return !IsMoving() && !States.Freezed.Exists() && IsStaticFallable(); }
    bool CanBeMatchedNow() const { return !IsBusy() && !States.Matching.Exists() && IsMatchable(); }
    bool IsStaticFallable() const { return Top(&ChipModelBase::IsFallable); }
    bool IsMatchable() const { return All(&ChipModelBase::IsMatchable); }
    int GetMatchingValue() const { return Properties.Color; }

    // Hits.
    bool IsHittableByHitReason(const HitReasonBase& hitReason) const;
    bool IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const;
    bool IsHittableByMatch() const { return Top(&ChipModelBase::IsMatchable); }
    bool DoHitTunerTileOnDestroy(const HitReasonBase& hitReason) const;
    bool DoHitTunerWaxOnHit(const HitReasonBase& hitReason) const;
    bool DoHitTunerWaxOnDestroy(const HitReasonBase& hitReason) const;
    bool HasAnyBlocker() const { return Top(&ChipModelBase::IsBlocker); }
    bool IsUndestroyable() const;

    // Bonuses.
    bool CanGenerateBonusByMatchInMe() const;
    bool CanCreateCopyDuringMatchMerge() const;
    bool IsValidForAddingBonusByMate() const;
    bool IsValidForAddingBonusByBonusBox() const;
    bool IsValidForApplyBooster() const;

    // The player's tools.
    bool IsValidForTrickColor() const;
    bool IsValidForTrickHammer() const;
    bool IsValidForTrickBomb() const;
    bool IsValidForTrickGlove() const;
    bool IsValidForPetardSelector() const;

    // What the elements may do to the chip, or from it.
    bool IsValidForMoveTornadoOnMe() const;
    bool IsValidForCreateToadCogwheelOnMe() const;
    ToadAppearPriority PriorityForCreateToadOnMe() const;
    bool IsValidForToadMoveSwap() const;
    bool IsValidForLizardMoveSwap() const;
    bool IsValidForBeingReplacedBySpiderWeb() const;
    bool CanGenerateSimpleSpiderWeb() const;
    bool CanGenerateMetalSpiderWeb() const;
    bool IsValidForGrowWaxOnMe() const;
    bool IsValidForGrowWaxUnderMe() const;
    bool IsValidForGrowWaxFromUnderneathMe() const;
    bool IsValidForSpreadJamToMe() const;
    bool IsValidForPlaceArrowByMechanicalClockOnMe() const;

    // Things that a chip can carry.
    bool CanAddPropeller() const;
    bool CanAddTicket() const { return CanAddPropeller(); }
    bool CanAddPrizePiece(PrizePieceFlow flow) const;

    IPoint Pos;
    int LastTimeChangePos = 0;  // A logic frame.
    int ContiniousFallsCount = 0;
    ChipStatesStruct States;
    ChipProperties Properties;

private:
    using Rule = bool (ChipModelBase::*)() const;

    // A chip that has lost its last model may still be asked by a step that remembers it: it allows nothing.
    bool Top(Rule rule) const { return _topModel && (_topModel->*rule)(); }

    bool All(Rule rule) const {
        for (const ChipModelBase* model : _models) {
            if (!(model->*rule)()) return false;
        }
        return _topModel != nullptr;
    }

    bool IsMoving() const { return States.Falling.Exists() || States.Borning.Exists() || States.Swaping.Exists(); }
    bool IsBusy() const { return !CanBeHittedNow() || States.Freezed.Exists(); }

    std::vector<ChipModelBase*> _models;
    ChipModelBase* _topModel = nullptr;
};

}  // namespace Kavro::Match3
