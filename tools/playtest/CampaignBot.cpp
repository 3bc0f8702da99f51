#include "playtest/CampaignBot.h"

#include <fmt/format.h>

#include "bot/LevelBot.h"
#include "core/Constants.h"
#include "gamedata/GameData.h"
#include "platform/base/Clock.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/TutorialDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/map/TownController.h"
#include "town/screen/TownCore.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float TurnSeconds = 0.25f;
// Both in seconds of play: with nothing to do, and with no level finished and no quest done.
constexpr double LongestWait = 120, LongestDetour = 1800;

// A player sleeps after so many wins, which brings the daily bonus round.
constexpr int WinsADay = 12;

// The controls that lead on from a window, the best first. Most windows need no more than these.
constexpr const char* WaysOn[] = {"disenchantButton", "findButton", "spinButton",  "okButton",
                                  "continueButton",   "takeButton", "mainButton",  "yesButton",
                                  "popupButton",      "clickArea",  "closeButton", "veil"};

constexpr const char* Boosters[] = {"blast", "star", "lightning"};
// Those that take a single tap on the board.
constexpr const char* Tricks[] = {"hummer", "bomb", "color"};

}  // namespace

void CampaignBot::Launch() {
    // Now and then it has been away for long enough to be welcomed back.
    if (!_keepsTheCalendar && OneIn(12)) _game.Skip(std::chrono::days(40));
    _game.Launch();
}

void CampaignBot::PlayUntil(const std::function<bool()>& condition) {
    double lastAction = Time.unscaledTime, lastAdvance = Time.unscaledTime;
    int advances = 0;

    while (!condition()) {
        if (TakeTurn()) lastAction = Time.unscaledTime;
        _game.Wait(TurnSeconds);

        // An event's map is a home between levels, as the town is.
        if (_game.StateName() == "TownState" || _game.StateName() == "SEGameState") {
            const int now = Progress().Match3Levels.FinishLevelsCount + Progress().Quests.GetCompletedQuestsCount();
            if (std::exchange(advances, now) != now) lastAdvance = Time.unscaledTime;
        }

        if (Time.unscaledTime - lastAction > LongestWait)
            throw std::runtime_error("The player has nothing to do\n" + _game.DescribeScreen());
        if (Time.unscaledTime - lastAdvance > LongestDetour)
            throw std::runtime_error("The player goes round in circles\n" + _game.DescribeScreen());
    }
}

bool CampaignBot::IsTownAtRest() const {
    const UiBase* active = UiManager::ActiveUI();
    return _game.StateName() == "TownState" && active && active->IsMainScreen() &&
           TownActionQueueManager::Instance().IsIdle() &&
           !TownOf(_game).GetTownController().CamController().IsPanning();
}

bool CampaignBot::IsTownRestored() const {
    return !BuildingsHelper::GetCurrentBuildingToDisenchant(_game.Session().GameData, Progress());
}

bool CampaignBot::IsEveryTownRestored() const {
    return BuildingsHelper::GetBuildingsOfState(Progress(), BuildingsEnchantState::Enchanted).empty();
}

bool CampaignBot::TakeTurn() {
    // The store's note on a purchase left pending lies over the whole game, outside its windows: a purchase that the
    // monkey left pending by chance leaves it there, over the town's houses.
    if (TryTap("PendingSheet/okButton")) return true;
    if (TutorialDriver::Obey(_game)) return true;
    // The local profile's login sheet, once the town offers it.
    if (TryTap("logInButton")) return true;
    if (LevelDriver::IsBoardReady(_game)) return PlayBoard();
    if (IsTownAtRest()) return PlayTown();

    const std::vector<std::string> windows = _game.Windows();
    return std::any_of(windows.rbegin(), windows.rend(), [this](const auto& window) { return AnswerWindow(window); });
}

bool CampaignBot::AnswerWindow(const std::string& window) {
    if (_plays && std::ranges::any_of(*_plays, [&](const auto& play) { return play->AnswerWindow(*this, window); }))
        return true;
    if (window.ends_with("MainUI")) return false;
    if ((window == "SagaWinUI" || window == "BriefingUI") && (!_startsLevels || OneIn(30)))
        return TryTap(window + "/closeButton");
    if (window == "BriefingUI") return AnswerBriefing();
    if (window == "PreDefeatUI") return AnswerPreDefeat();
    if (window == "BankUI") return AnswerBank();
    if (window == "Match3TrickUsageHintUI") return AimTrick();
    if (window == "Match3SettingsUI") return TryTap("exitButton");
    if (window == "DontGiveUpUI" && OneIn(2)) return TryTap("DontGiveUpUI/closeButton");
    if (window == "SettingsUI") return AnswerSidePanel();
    if (window == "CutsceneUI" && OneIn(20) && TryTap("skipButton")) return true;
    // The web build's intro film starts from a press, and the page shows it over the game.
    if (window == "GameLoadingUI") return TryTap("GameLoadingUI/playButton");
    if (window == "HtmlIntroVideoUI") return OneIn(20) && TryTap("skipButton");
    // An offer's window: now and then the player buys, and pays in the store's sheet.
    if (window.ends_with("OfferUI")) {
        if (TryTap("payButton")) return true;
        if (OneIn(3) && TryTap(window + "/buyButton")) return true;
        return TryTap(window + "/closeButton");
    }

    // A message's main button may try again what failed, and bring the same message back: now and then the player
    // lets it go instead.
    if (window == "CommonMessageUI" && OneIn(3) && TryTap("CommonMessageUI/closeButton")) return true;
    if (window == "FriendsGiftPopup") return TryTap("FriendsGiftPopup/actionButton") || TryTap(window + "/closeButton");
    if (window == "LivesUI") {
        if (OneIn(3) && (TryTap("LivesUI/sendButton") || TryTap("LivesUI/askButton"))) return true;
        if (Progress().LivesState.GetCurrentLives() > 0) return TryTap("LivesUI/closeButton");
        if (OneIn(2)) return TryTap("LivesUI/buyButton");

        _game.Skip(std::chrono::seconds(Progress().LivesState.GetSecondsToRefillAllLives()));
        return true;
    }

    return std::ranges::any_of(WaysOn, [&](const char* control) { return TryTap(window + "/" + control); });
}

bool CampaignBot::AnswerBriefing() {
    if (!_game.FindControl("BriefingUI/playButton")) return false;

    for (const char* booster : Boosters) {
        if (Progress().Items.GetItemCount(booster) > 0 && OneIn(6))
            return TryTap(fmt::format("booster_{}/button", booster));
    }
    return TryTap("BriefingUI/playButton");
}

bool CampaignBot::AnswerPreDefeat() {
    return TryTap("PreDefeatUI/yesButton") || (OneIn(4) && TryTap("PreDefeatUI/buyButton")) ||
           TryTap("PreDefeatUI/closeButton");
}

bool CampaignBot::AnswerBank() {
    if (TryTap("payButton")) return _hasPaid = true;
    if (!_hasPaid) return TryTap("BankUI/buyButton");

    _hasPaid = !TryTap("BankUI/closeButton") && !TryTap("BankUI/veil");
    return !_hasPaid;
}

bool CampaignBot::AnswerSidePanel() {
    // A puzzle fills itself in before it offers its reward, which takes some seconds.
    constexpr int TurnsOfPatience = 30;

    if (!_game.FindControl("SettingsUI/veil")) return false;

    if (TryTap("takeRewardButton") || TryTap("assembleButton")) return true;
    // Friends' asks in the news list, and their lives and the clan's while there is room for them: the tab's lives
    // badge counts the clan's too, and a player short of lives comes back to it until they are taken.
    if (TryTap("askedTemplate/button")) return true;
    if (Progress().LivesState.GetCurrentLives() < Constants::MaxLives &&
        (TryTap("sentTemplate/button") || TryTap("clanTemplate/button")))
        return true;
    if (OneIn(TurnsOfPatience)) return TryTap("SettingsUI/veil");
    if (!CanAssembleCollection()) return false;

    _game.Drag(Screen::Size() * Vec2(0.8f, 0.3f), Screen::Size() * Vec2(0.8f, 0.5f), 0.6f);
    return true;
}

bool CampaignBot::PlayBoard() {
    const char* trick = Tricks[_random.NextRange(0, static_cast<int>(std::size(Tricks)))];
    if (OneIn(30) && Progress().Items.GetItemCount(trick) > 0) return TryTap(fmt::format("trick_{}/button", trick));
    if (OneIn(400) && TryTap("Match3MainUI/settingsButton")) return true;

    LevelDriver::MakeMove(_game);
    return true;
}

// Not every trick takes every cell. Its own button, the only one above the hint, puts it away.
bool CampaignBot::AimTrick() {
    const auto move = Match3::LevelBot(0).ChooseMove();
    if (!move || OneIn(5)) return TryTap("Match3MainUI/button");

    LevelDriver::TapCell(_game, move->Pos1);
    return true;
}

bool CampaignBot::PlayTown() {
    const GameData& data = _game.Session().GameData;
    const int wins = Match3LevelsHelper::GetCompletedSagaLevelCount(Progress());

    if (std::exchange(_winsAtLastErrand, wins) != wins) {
        if (wins % WinsADay == WinsADay - 1) _game.Skip(std::chrono::hours(20));
        if (CanAssembleCollection() && TryTap("collectionsTab/foldedState")) return true;
        if (PuzzleHelper::GetHeldPiecesCount(Progress()) > 0 && TryTap("puzzlesTab/foldedState")) return true;
        if (IsShown("livesBadge") && TryTap("newsTab/foldedState")) return true;
    }
    if (OneIn(3) && TryTap("dailyBonusIcon/button")) return true;
    if (OneIn(3) && TryTap("loginIcon/button")) return true;
    // Short of lives, a player looks for what friends sent.
    if (Progress().LivesState.GetCurrentLives() < Constants::MaxLives && IsShown("livesBadge") &&
        TryTap("newsTab/foldedState"))
        return true;
    if (OneIn(20)) return TryTap("livesPanel");
    // The live features' errands: one that is due first, then the others from a different one first each time.
    if (_plays && !_plays->empty()) {
        for (const auto& play : *_plays) {
            if (play->IsErrandDue(_game) && play->PlayTown(*this)) return true;
        }
        const int count = static_cast<int>(_plays->size());
        const int first = _random.NextRange(0, count);
        for (int i = 0; i < count; ++i) {
            if ((*_plays)[(first + i) % count]->PlayTown(*this)) return true;
        }
    }
    if (OneIn(40)) return TryTap("bankButton");

    if (IsTownRestored()) {
        if (OneIn(2)) return TryTap("questButton");

        const auto buildings =
            BuildingsHelper::GetBuildingsOfStateInActiveTown(data, Progress(), BuildingsEnchantState::Disenchanted);
        TapBuilding(_game, buildings[_random.NextRange(0, static_cast<int>(std::size(buildings)))]->Id);
        return true;
    }

    // The quest window shows the way; a player who knows it goes straight there.
    const auto source = BuildingsHelper::GetFirstBuildingWithRequiredMaterial(data, Progress());
    if (!source || OneIn(2)) return TryTap("questButton");

    TapBuilding(_game, *source);
    return true;
}

bool CampaignBot::CanAssembleCollection() const {
    const GameData& data = _game.Session().GameData;
    return std::ranges::any_of(CollectionHelper::GetUnlockedCollections(data, Progress()), [&](const auto* collection) {
        return CollectionHelper::CanAssembleCollection(data, Progress(), collection->Id);
    });
}

bool CampaignBot::TryTap(std::string_view control) {
    // The store's sheet alone has a pending button beside its pay button.
    if (_defersPurchases && control == "payButton" && _game.FindControl("pendingButton")) control = "pendingButton";
    if (!_game.FindControl(control)) {
        // A button that pays takes no press in its first moments on the screen: the player reads the sheet that came
        // up and presses it then, rather than turning away from the purchase.
        if (!_game.FindSettlingControl(control)) return false;
        // The sheet may go while it settles, as an offer that ends closes its window: then there is nothing to press.
        _game.WaitUntil([&] { return _game.FindControl(control) || !_game.FindSettlingControl(control); }, control, 2);
        if (!_game.FindControl(control)) return false;
    }

    _game.Tap(control);
    // A purchase left pending is acknowledged at once, as the store's note asks.
    if (control == "pendingButton" && _game.FindControl("PendingSheet/okButton")) _game.Tap("PendingSheet/okButton");
    return true;
}

bool CampaignBot::IsShown(std::string_view id) const {
    const Node* node = Stage::Root().FindById(id);
    return node && node->IsActiveInHierarchy();
}

bool CampaignBot::OneIn(int chances) {
    return _random.NextRange(0, chances) == 0;
}

PlayerProgress& CampaignBot::Progress() const {
    return _game.Session().PlayerProgress();
}

}  // namespace Kavro
