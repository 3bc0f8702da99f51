/*
 * Sets up a player's session around the board tests and gives their levels a minimal HUD. The
 * constructor fills the session, builds the level services on it and ends with a context without
 * boosters or pet; each later Bring replaces that context. A loaded level asks its context for a
 * screen and gets a TestScreen, which takes the pet from the same context.
 */
#include "match3/screens/board/PlayerBoardTest.h"

#include "gamedata/ShippedGameData.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/pets/ChargingMateLinker.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "progress/items/ItemChangeReason.h"

namespace Kavro::Match3 {

namespace {

// Hud() casts the level's screen to TestScreen unchecked, which holds because CreateScreen here
// makes no other kind.
class TestContext final : public SandboxM3Context {
public:
    using SandboxM3Context::SandboxM3Context;

    bool IsValidForPrizePiece() const override { return true; }
    LevelScreen* CreateScreen() override { return New<TestScreen>(); }
};

}  // namespace

TestScreen::TestScreen() {
    // Without visuals the handles stay empty and the pet view null, hence the check in Close.
    if (!WithVisual()) return;

    _canvas = Node::Create("Hud");
    _canvas->Add<Canvas>();
    _prizePanel = Node::Create("PrizePanel", _canvas.Get());
    _prizePanel->SetPosition({400, 800});

    if (const auto& mate = Core().Context->Mate) {
        _mateView = &Template::Load(mate->GetMatch3PrefabName()).Instantiate<ChargingMateLinker>(_canvas.Get());
        _mateView->Initialize(*mate);
    }
}

Vec3 TestScreen::GetPrizePieceStartPos() const {
    return _prizePanel->WorldPosition();
}

void TestScreen::Close() {
    if (_canvas) _canvas->Destroy();
}

PlayerBoardTest::PlayerBoardTest() {
    _session.GameData = ShippedGameData();
    _session.SetPlayerProgress(std::make_unique<PlayerProgress>("player"));
    _session.SetCommandProcessor();
    services = std::make_shared<PlayerLevelServices>(_session);
    Bring({});
}

PlayerBoardTest::~PlayerBoardTest() {
    // Some tests never load a level, so there may be no core to dispose of.
    if (M3Core::IsMatch3()) Core().Dispose();
}

void PlayerBoardTest::Bring(std::vector<BoosterId> boosters, std::shared_ptr<MateData> mate) {
    context = std::make_shared<TestContext>(LevelInfo(1, "saga", 1), std::move(boosters), std::move(mate), seed, 1.0f);
}

void PlayerBoardTest::SetItems(std::string_view itemId, int count) {
    // With this reason a plain item does not unlock its booster or trick, so tests can stock one
    // that stays locked.
    Progress().Items.SetAmount(itemId, count, ItemChangeReasonType::InternalLogic);
}

void PlayerBoardTest::RestoreBuildings(int count, int levelsEach) {
    for (int i = 0; i < count; ++i) {
        BuildingState& building = Progress().Buildings.States.emplace_back();
        // Read after the new entry is added, so ids start at 1 and a later call carries on: with
        // two buildings present, the next is 3.
        building.Id = std::to_string(Progress().Buildings.States.size());
        building.State = BuildingsEnchantState::Disenchanted;
        building.LevelNumber = levelsEach + 1;
    }
}

int PlayerBoardTest::CountBonuses(BonusType type) {
    return Core().Grid->CountChipsByFunc(
        [type](const Chip& chip) { return chip.TopModel()->GetChipModelBonusType() == type; });
}

}  // namespace Kavro::Match3
