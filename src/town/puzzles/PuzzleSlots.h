// The pictures in the strip of puzzles: those that are done, and the active one under its covering pieces.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/controls/ProgressBars.h"
#include "platform/motion/Animator.h"
#include "ui/widgets/Tooltips.h"

namespace Kavro {

class GameSession;

class PuzzleDoneItemSlot : public Component {
public:
    void Initialize(const std::string& puzzleId);

private:
    Ref<Image> _preview{this, "picture"};
};

/// Pieces are numbered row by row from the top left.
class PuzzleActiveItemSlot : public Component {
public:
    /// The seed fixes the order in which the picture is uncovered.
    void Initialize(GameSession& gameSession, const std::string& puzzleId, int seed);
    void SetCompletePuzzleCallback(const Owner* owner, Action callback) {
        _takeRewardButton->SetCallback(owner, std::move(callback));
    }

    /// The places that the held pieces will fill.
    std::span<const int> GetNewPiecesIds() const {
        return std::span(_piecesInRandomOrder).subspan(_assembledPiecesCount, _newPiecesCount);
    }
    Image& Cover(int pieceIndex) const { return *_pieces.at(pieceIndex); }

    void RevealPieceAnimation(int newPieceIndex);
    /// Counts up by the new pieces, and offers the reward if they fill the puzzle.
    void StartProgressAnimation();

private:
    Image& CreatePiece(const char* kind, int pieceIndex, Node& layer) const;
    void SetProgressBarValue(float value);

    Ref<Animator> _animator{this, ""};
    // The gift beside the take-reward button stirs once the puzzle is full.
    Ref<Animator> _giftAnimator{this, "rewardGift"};
    Ref<Image> _preview{this, "picture"};
    Ref<Node> _covers{this, "covers"};
    Ref<Node> _strokes{this, "strokes"};
    Ref<Node> _pieceTemplate{this, "piece"};
    Ref<Node> _glowEffectTemplate{this, "glow"};
    Ref<Node> _progressPanel{this, "progress"};
    Ref<ProgressBarFilled> _progressBar{this, "bar"};
    Ref<Label> _progressText{this, "assembled"};
    Ref<TooltipWithRewardsUI> _rewardTooltip{this, "rewardTooltip"};
    Ref<UniversalButton> _rewardTooltipButton{this, "rewardTooltipButton"};
    Ref<Node> _rewardPanel{this, "reward"};
    Ref<UniversalButton> _takeRewardButton{this, "takeRewardButton"};

    std::vector<Handle<Image>> _pieces;
    std::vector<int> _piecesInRandomOrder;
    int _assembledPiecesCount = 0;
    int _newPiecesCount = 0;
};

}  // namespace Kavro
