/*
 * Shows finished puzzles as plain pictures and the active one under a grid of covers. Initialize
 * shuffles the piece numbers by the seed: the first of them are already uncovered, and the next
 * ones are the places that held pieces will fill. The panel then calls RevealPieceAnimation for
 * each landed piece and StartProgressAnimation once at the end, both working from the counts taken
 * in Initialize.
 */
#include "town/puzzles/PuzzleSlots.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/files/ResourcesHelper.h"
#include "core/random/RandomUtils.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(PuzzleDoneItemSlot);
KAVRO_COMPONENT(PuzzleActiveItemSlot);

namespace {

constexpr int PiecesCount = PuzzlesState::GetMaxPuzzlePiecesCount();
constexpr float PieceSize = 120;
constexpr float CoverAlpha = 0.9f;
constexpr float ProgressDuration = 1.5f;
constexpr float GiftDelay = 0.5f;
/// Longer than the sparkle's particles live.
constexpr float GlowSeconds = 1;

/// The sides of a piece clockwise from the top, each a knob, a socket or flat. Neighbours alternate, so they interlock.
std::string ShapeOf(int column, int row) {
    // Columns and rows alternate like a chessboard. The top left piece has a knob on its right
    // side (across is 'k'), and its right neighbour, where column + row is 1, has a socket on its
    // left, so the two fit.
    const bool isWide = (column + row) % 2 == 0;
    const char across = isWide ? 'k' : 's';
    const char upright = isWide ? 's' : 'k';
    return {row == 0 ? 'f' : upright, column == PuzzlesState::WIDTH - 1 ? 'f' : across,
            row == PuzzlesState::HEIGHT - 1 ? 'f' : upright, column == 0 ? 'f' : across};
}

}  // namespace

void PuzzleDoneItemSlot::Initialize(const std::string& puzzleId) {
    _preview->SetSprite(ResourcesHelper::LoadPuzzleSprite(puzzleId));
}

void PuzzleActiveItemSlot::Initialize(GameSession& gameSession, const std::string& puzzleId, int seed) {
    const PlayerProgress& progress = gameSession.PlayerProgress();
    _assembledPiecesCount = std::clamp(progress.PuzzlesState.ActivePuzzleAssembledPiecesCount, 0, PiecesCount);
    // Held pieces beyond the free places are not counted: with 3 places left and 5 held, the
    // result is 3. This also keeps the range in GetNewPiecesIds inside the shuffled list.
    _newPiecesCount = std::clamp(PuzzleHelper::GetHeldPiecesCount(progress), 0, PiecesCount - _assembledPiecesCount);

    _preview->SetSprite(ResourcesHelper::LoadPuzzleSprite(puzzleId));
    // The clamped count makes these two conditions opposites, so exactly one panel is shown.
    _progressPanel->SetActive(_assembledPiecesCount < PiecesCount);
    _rewardPanel->SetActive(_assembledPiecesCount == PiecesCount);
    SetProgressBarValue(static_cast<float>(_assembledPiecesCount));

    // Without a template the tooltip button simply gets no callback here.
    if (const PuzzleTemplate* puzzle = gameSession.GameData.Templates().GetPuzzleTemplate(puzzleId)) {
        _rewardTooltip->Initialize(gameSession.GameData, puzzle->Rewards);
        _rewardTooltipButton->SetCallback(this, [this] { _rewardTooltip->ToggleTooltip(); });
    }

    _piecesInRandomOrder.resize(PiecesCount);
    std::iota(_piecesInRandomOrder.begin(), _piecesInRandomOrder.end(), 0);
    // The order is not stored but rebuilt from the seed, so a change to the generator or the
    // shuffle would uncover different places in a puzzle already begun.
    DotNetRandom random(seed);
    RandomUtils::Shuffle(_piecesInRandomOrder, random);

    // Covers are made in index order because Cover looks them up by piece number. Those already
    // assembled are only switched off and stay in the list.
    for (int index = 0; index < PiecesCount; ++index)
        _pieces.emplace_back(CreatePiece("cover", index, *_covers))->SetAlpha(CoverAlpha);
    for (int i = 0; i < _assembledPiecesCount; ++i) Cover(_piecesInRandomOrder[i]).GetNode().SetActive(false);
}

Image& PuzzleActiveItemSlot::CreatePiece(const char* kind, int pieceIndex, Node& layer) const {
    const int column = pieceIndex % PuzzlesState::WIDTH;
    const int row = pieceIndex / PuzzlesState::WIDTH;

    Node& piece = _pieceTemplate->Clone(&layer);
    // Centres the grid on the layer, with rows running downwards while y grows upwards. In a grid
    // five columns wide, column 0 would lie at (0 - 2) * 120 = -240.
    piece.SetPosition(PieceSize *
                      Vec2(column - (PuzzlesState::WIDTH - 1) / 2.0f, (PuzzlesState::HEIGHT - 1) / 2.0f - row));
    piece.SetActive(true);

    Image& image = piece.Require<Image>();
    image.SetSprite(fmt::format("meta/{}_{}", kind, ShapeOf(column, row)));
    return image;
}

void PuzzleActiveItemSlot::RevealPieceAnimation(int newPieceIndex) {
    Tweens::Fade(this, Cover(newPieceIndex), 0, 0.2f);

    Node& stroke = CreatePiece("outline", newPieceIndex, *_strokes).GetNode();
    stroke.SetAlpha(0);

    // The sparkle bursts at full strength where the piece lands, beside the outline's fade.
    Node& glow = _glowEffectTemplate->Clone(_glowEffectTemplate->Parent());
    glow.SetWorldPosition(Cover(newPieceIndex).GetNode().WorldPosition());
    glow.SetScale(1);
    glow.SetActive(true);
    RunAfter(this, GlowSeconds, [&glow] { glow.Destroy(); });
    // The outline takes 0.16 + 0.4 = 0.56 s and then removes itself, well before the glow goes
    // after 1 s.
    Sequence(this)
        .Append(Tweens::Fade(this, stroke, 1, 0.16f))
        .Append(Tweens::Fade(this, stroke, 0, 0.4f))
        .OnComplete([&stroke] { stroke.Destroy(); });
}

void PuzzleActiveItemSlot::StartProgressAnimation() {
    // Uses the counts from Initialize, so it still animates from the old total although the pieces
    // have been assembled in the player's progress by then.
    const int total = _assembledPiecesCount + _newPiecesCount;
    Tweens::Value(this, static_cast<float>(_assembledPiecesCount), static_cast<float>(total), ProgressDuration,
                  [this](float value) { SetProgressBarValue(value); })
        .OnComplete([this, total] {
            // Only a full puzzle goes on to offer the reward; the gift stirs half a second later.
            if (total < PiecesCount) return;
            _rewardPanel->SetActive(true);
            _animator->SetTrigger("ShowRewardButton");
            RunAfter(this, GiftDelay, [this] {
                _rewardPanel->SetActive(true);
                _giftAnimator->SetBool("isFull", true);
            });
        });
}

void PuzzleActiveItemSlot::SetProgressBarValue(float value) {
    _progressBar->SetProgress(value / PiecesCount);
    // The running value is rounded to a whole piece, so 7.6 reads as 8, while the bar moves
    // smoothly.
    _progressText->SetText(fmt::format("{}/{}", std::lrint(value), PiecesCount));
}

}  // namespace Kavro
