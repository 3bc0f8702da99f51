// Why a cell is hit. A reason is made with New<T>() and never changes; all hits of one event share its id.
#pragma once

#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/matching/MatchInfo.h"

namespace Kavro::Match3 {

class ChipModelBonusBox;

enum class HitReasonType {
    Match3,
    Match4l,
    Match5l,
    MatchCross,
    StarExplosion,
    BlastExplosion,
    Lightning,
    Neighbour,
    VioletExplosion,
    VioletMatch,
    PetardFly,
    TornadoMove,
    ClockRedispatch,
    ClockExplosion,
    TrickColor,
    TrickHummer,
    TrickBomb,
    TrickPurge,
    RavenFlyAway,
    LampExplosion,
};

enum class HitAddons { None, Jam };

class HitReasonBase {
public:
    virtual ~HitReasonBase() = default;

    // A new id with every call.
    static int HitId();

    // A match of any shape, violet gems included.
    bool IsMatch() const { return Type <= HitReasonType::MatchCross || Type == HitReasonType::VioletMatch; }

    // A match whose chips merge into a bonus.
    bool IsMatchMerger() const { return Type >= HitReasonType::Match4l && Type <= HitReasonType::MatchCross; }

    // A match, a lightning or the colour trick: the hits that have a Color.
    bool IsColored() const {
        return IsMatch() || Type == HitReasonType::Lightning || Type == HitReasonType::TrickColor;
    }

    bool CanHitTunerTile() const { return true; }
    bool CanHitTunerWax() const { return true; }
    bool CanChargeMate() const { return true; }
    bool CanHitNeighboursOfTarget() const { return IsColored() || Type == HitReasonType::PetardFly; }
    bool CanSpreadJamToEmptyCells() const { return Type == HitReasonType::LampExplosion; }
    bool CanHitTunerWaxOnEmptyCells() const { return Type == HitReasonType::LampExplosion; }
    bool NeedAddJam() const { return Addons == HitAddons::Jam; }
    const char* GetDestroyChipFx() const;

    // The place that stands for the event: where it exploded, started or was aimed. It may be no point.
    IPoint GetMainPoint() const { return _mainPoint; }

    const int Id;
    const HitReasonType Type;
    const HitAddons Addons;
    const ChipColor Color;

protected:
    HitReasonBase(int id, HitReasonType type, IPoint mainPoint, HitAddons addons = HitAddons::None,
                  ChipColor color = ChipColor::NONE)
        : Id(id), Type(type), Addons(addons), Color(color), _mainPoint(mainPoint) {}

    static HitAddons JamAt(IPoint pos);
    static HitAddons JamUnder(const MatchInfo& match);

private:
    IPoint _mainPoint;
};

class HitReasonMatchBase : public HitReasonBase {
public:
    const struct MatchInfo MatchInfo;

protected:
    HitReasonMatchBase(int id, HitReasonType type, const struct MatchInfo& match);
};

template <HitReasonType Kind>
struct HitReasonOfMatch final : HitReasonMatchBase {
    HitReasonOfMatch(int id, const struct MatchInfo& match) : HitReasonMatchBase(id, Kind, match) {}
};

using HitReasonMatch3 = HitReasonOfMatch<HitReasonType::Match3>;
using HitReasonMatch4 = HitReasonOfMatch<HitReasonType::Match4l>;
using HitReasonMatch5 = HitReasonOfMatch<HitReasonType::Match5l>;
using HitReasonMatchStar = HitReasonOfMatch<HitReasonType::MatchCross>;
using HitReasonVioletMatch = HitReasonOfMatch<HitReasonType::VioletMatch>;

// Hits from a point that carry the jam which lies there.
template <HitReasonType Kind>
struct HitReasonSpreadingJam final : HitReasonBase {
    HitReasonSpreadingJam(int id, IPoint point, ChipColor color = ChipColor::NONE)
        : HitReasonBase(id, Kind, point, JamAt(point), color) {}
};

using HitReasonStarExplosion = HitReasonSpreadingJam<HitReasonType::StarExplosion>;
using HitReasonBlastExplosion = HitReasonSpreadingJam<HitReasonType::BlastExplosion>;
using HitReasonLampExplosion = HitReasonSpreadingJam<HitReasonType::LampExplosion>;
using HitReasonTrickBomb = HitReasonSpreadingJam<HitReasonType::TrickBomb>;
using HitReasonLightning = HitReasonSpreadingJam<HitReasonType::Lightning>;
using HitReasonTrickColor = HitReasonSpreadingJam<HitReasonType::TrickColor>;

// Hits that never carry jam.
template <HitReasonType Kind>
struct HitReasonAtPoint final : HitReasonBase {
    explicit HitReasonAtPoint(int id, IPoint point = IPoint::NaN) : HitReasonBase(id, Kind, point) {}
};

using HitReasonTornadoMove = HitReasonAtPoint<HitReasonType::TornadoMove>;
using HitReasonClockExplosion = HitReasonAtPoint<HitReasonType::ClockExplosion>;
using HitReasonTrickHammer = HitReasonAtPoint<HitReasonType::TrickHummer>;
using HitReasonTrickPurge = HitReasonAtPoint<HitReasonType::TrickPurge>;
using HitReasonRavenFlyAway = HitReasonAtPoint<HitReasonType::RavenFlyAway>;

struct HitReasonPetardFly final : HitReasonBase {
    HitReasonPetardFly(int id, HitAddons addons) : HitReasonBase(id, HitReasonType::PetardFly, IPoint::NaN, addons) {}
};

struct HitReasonRedispatchHitFromClockChildToRoot final : HitReasonBase {
    explicit HitReasonRedispatchHitFromClockChildToRoot(const HitReasonBase& initial)
        : HitReasonBase(initial.Id, HitReasonType::ClockRedispatch, IPoint::NaN), InitialHitReason(initial) {}

    const HitReasonBase& InitialHitReason;
};

// What a destroyed chip passes on to the cells beside it.
struct HitReasonNeighbourHit final : HitReasonBase {
    HitReasonNeighbourHit(const HitReasonBase& source, Direction hitFromDir, IPoint hitPosition)
        : HitReasonBase(source.Id, HitReasonType::Neighbour, source.GetMainPoint()),
          OriginalHitReason(source),
          HitFromDir(hitFromDir),
          HitPosition(hitPosition) {}

    const HitReasonBase& OriginalHitReason;
    const Direction HitFromDir;  // The side of the hit cell that the hit comes from.
    const IPoint HitPosition;    // The cell of the destroyed chip.
};

struct HitReasonVioletExplosion final : HitReasonBase {
    HitReasonVioletExplosion(int id, const struct MatchInfo& match)
        : HitReasonBase(id, HitReasonType::VioletExplosion, match.MainPoint, JamUnder(match)), MatchInfo(match) {}

    // After a line of five, every call draws a side from the level's random source.
    std::vector<Direction> GetExplosionDirectionForBonusBox(const ChipModelBonusBox& bonusBox, IPoint point) const;

    const struct MatchInfo MatchInfo;
};

}  // namespace Kavro::Match3
