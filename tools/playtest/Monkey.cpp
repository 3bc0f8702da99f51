#include "playtest/Monkey.h"

#include <optional>
#include <set>

#include "core/random/Random.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/CampaignBot.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "session/GameSession.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {
namespace {

// Longer than the live features' players linger on one screen, as in a clan's chat waiting for an answer (two minutes).
constexpr double LongestSilence = 150;
constexpr float TurnSeconds = 0.25f;

// What the saved progress holds of the counts, since the player's first start.
MonkeyTotals SavedCounts(const PlayerProgress& progress) {
    return {.LevelsStarted = progress.Match3Levels.StartedLevelsCount,
            .LevelsWon = Match3LevelsHelper::GetCompletedSagaLevelCount(progress),
            .Purchases = static_cast<int>(progress.PaymentsState.GetCompletedPayLogs().size()),
            .QuestsDone = progress.Quests.GetCompletedQuestsCount()};
}

class WindowCounter : public ISubscriber<UICreatedEvent> {
public:
    explicit WindowCounter(int& count) : _count(count) {}

    // A reset of the game drops every subscription, so this is renewed now and then.
    void Renew() {
        Unsubscribe();
        Subscribe();
    }

private:
    void OnEvent(const UICreatedEvent&) override { ++_count; }

    int& _count;
};

class Monkey {
public:
    Monkey(GameDriver& game, std::uint32_t seed, MonkeyTotals& totals)
        : _game(game),
          _plays(MakeLivePlays()),
          _bot(game, seed, &_plays),
          _random(seed),
          _totals(totals),
          _windows(totals.WindowsOpened) {}

    void Play(double minutes) {
        _game.Launch();
        for (const double end = Time.unscaledTime + minutes * 60; Time.unscaledTime < end;) {
            _windows.Renew();
            for (int actions = Pick(60); actions >= 0; --actions) {
                Count();
                DoAnything();
            }
            ProveThatInputLives();
            if (Pick(2) == 0) PlaySensibly(Pick(60));
            Count();
        }
    }

private:
    // The progress is there only once the game has loaded it; what it held then is where the counts start.
    void Count() {
        if (!_game.Session().HasPlayerProgress()) return;

        const MonkeyTotals now = SavedCounts(_game.Session().PlayerProgress());
        if (!_start) _start = now;
        _totals.LevelsStarted = now.LevelsStarted - _start->LevelsStarted;
        _totals.LevelsWon = now.LevelsWon - _start->LevelsWon;
        _totals.Purchases = now.Purchases - _start->Purchases;
        _totals.QuestsDone = now.QuestsDone - _start->QuestsDone;
    }

    int Pick(int count) { return _random.NextRange(0, count); }

    Vec2 AnyPoint() {
        const int x = Pick(Screen::Width());
        return {x, Pick(Screen::Height())};
    }

    void DoAnything() {
        static constexpr struct {
            int weight;
            void (Monkey::*act)();
        } Actions[] = {{36, &Monkey::TapAControl}, {18, &Monkey::TapAnywhere}, {18, &Monkey::DragAnywhere},
                       {6, &Monkey::Swap},         {7, &Monkey::PressBack},    {3, &Monkey::TurnTheWheel},
                       {2, &Monkey::Type},         {3, &Monkey::Resize},       {2, &Monkey::LeaveAndReturn},
                       {1, &Monkey::MoveTheClock}, {4, &Monkey::Idle}};

        int roll = Pick(100);
        for (const auto& [weight, act] : Actions) {
            if ((roll -= weight) < 0) return (this->*act)();
        }
    }

    // Often without the pause that a careful player leaves, so that taps fall into tweens.
    void Jab(Vec2 point) {
        Input::Press(point);
        Input::Release(point);
        for (int frames = 2 + Pick(3) * Pick(12); frames > 0; --frames) Stage::Step();
    }

    void TapAControl() {
        const std::vector<Node*> controls = _game.Controls();
        if (controls.empty()) return Idle();

        const Vec2 point = ScreenRect(*controls[Pick(static_cast<int>(controls.size()))]).Center();
        for (int taps = Pick(5) == 0 ? 3 : 1; taps > 0; --taps) Jab(point);
    }

    void TapAnywhere() { Jab(AnyPoint()); }

    void DragAnywhere() {
        const Vec2 from = AnyPoint(), to = AnyPoint();
        _game.Drag(from, Pick(2) == 0 ? to : Lerp(from, to, 0.2f), 0.1f);
    }

    void Swap() { LevelDriver::IsBoardReady(_game) ? LevelDriver::MakeMove(_game) : Idle(); }

    void PressBack() { _game.PressKey(Key::Back); }

    void TurnTheWheel() {
        const Vec2 point = AnyPoint();
        Input::Scroll(point, {0, Pick(9) - 4});
        Stage::Step();
    }

    void Type() {
        constexpr const char* Texts[] = {"Wren", "Жук 李", "<b>/p9 /c0x", "{0} %s \"", "   "};
        _game.Type(Texts[Pick(std::size(Texts))]);
        if (Pick(2) == 0) _game.PressKey(Key::Enter);
    }

    void Resize() {
        constexpr std::pair<int, int> Sizes[] = {{640, 960}, {960, 640}, {1920, 1080}, {480, 1040}, {800, 800}};
        const auto [width, height] = Sizes[Pick(std::size(Sizes))];
        _game.Resize(width, height);
    }

    // With a finger still down, as when a window is minimised by a key.
    void LeaveAndReturn() {
        Input::Press(AnyPoint());
        Stage::Step();
        Input::CancelTouches();
        Stage::SetFocused(false);
        Stage::SetPaused(true);
        _game.Skip(std::chrono::seconds(Pick(4000)));
        Stage::SetPaused(false);
        Stage::SetFocused(true);
        _game.Wait(0.1f);
    }

    void MoveTheClock() { _game.Skip(std::chrono::hours(Pick(24 * 8) - 24 * 2)); }

    void Idle() { _game.Wait(static_cast<float>(Pick(20)) / 10); }

    bool TapIfThere(std::string_view control) {
        if (!_game.FindControl(control)) return false;
        _game.Tap(control);
        return true;
    }

    // The bot knows the windows that lead on. From those that it would linger in, or has never seen, this backs out.
    void TakeSensibleTurn() {
        Count();
        // The platform's sheets lie over the whole game, outside its windows.
        const bool hasBackedOut = TapIfThere("cancelButton") || TapIfThere("AchievementsSheet/closeButton") ||
                                  TapIfThere("PurchaseCompleteUI/closeButton") || TapIfThere("BankUI/closeButton") ||
                                  (Pick(3) == 0 && TapIfThere("SettingsUI/veil"));
        if (!hasBackedOut && !_bot.TakeTurn() && Pick(8) == 0) _game.PressKey(Key::Back);
        _game.Wait(TurnSeconds);
    }

    void PlaySensibly(int seconds) {
        for (const double end = Time.unscaledTime + seconds; Time.unscaledTime < end;) TakeSensibleTurn();
    }

    bool BoardTakesAMove() {
        if (!LevelDriver::IsBoardReady(_game)) return false;
        LevelDriver::MakeMove(_game);
        return !LevelDriver::IsBoardReady(_game);
    }

    // A button that still works proves nothing: the town's queue must run dry, or the board take a move.
    void ProveThatInputLives() {
        std::set<std::vector<std::string>> screensSeen;
        double lastNews = Time.unscaledTime;
        while (!_bot.IsTownAtRest() && !BoardTakesAMove()) {
            if (screensSeen.insert(_game.Windows()).second) lastNews = Time.unscaledTime;
            if (Time.unscaledTime - lastNews > LongestSilence) {
                throw std::runtime_error(
                    fmt::format("Input is dead at {:.0f} s\n{}", Time.unscaledTime, _game.DescribeScreen()));
            }
            TakeSensibleTurn();
        }
    }

    GameDriver& _game;
    // The sensible turns answer the live features' windows as the campaign's player does: some of them, such as a
    // choice that must be made, have no way out but their own buttons.
    std::vector<std::unique_ptr<LivePlay>> _plays;
    CampaignBot _bot;
    XoroshiroRandom _random;
    MonkeyTotals& _totals;
    std::optional<MonkeyTotals> _start;
    WindowCounter _windows;
};

}  // namespace

void RunMonkey(GameDriver& game, std::uint32_t seed, double minutes, MonkeyTotals& totals) {
    Monkey(game, seed, totals).Play(minutes);
}

MonkeyTotals RunMonkey(GameDriver& game, std::uint32_t seed, double minutes) {
    MonkeyTotals totals;
    RunMonkey(game, seed, minutes, totals);
    return totals;
}

}  // namespace Kavro
