// The curtain of every change of screen. Before a level it carries a hint.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/levels/LevelInfo.h"
#include "platform/motion/Animator.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

class CurtainUI : public UiBase {
public:
    enum class Hint { Blast = 1, Star, Lightning, Hummer, Bomb, Color, Glove };

    void Initialize(bool withHints, const std::optional<LevelInfo>& levelInfo);
    // With a picture in place of a hint, such as a special event's. The curtain takes the node over.
    void Initialize(Node& picture);

    void FadeIn();
    void FadeOut();

    // The first hint that is unlocked but has never been shown, which counts as shown from then on; else all shown
    // ones.
    static std::vector<Hint> GetPossibleHints(GameSession& session, const std::optional<LevelInfo>& levelInfo);
    static std::string GetHintPath(Hint hint);

private:
    Ref<Animator> _vertical{this, "curtain"};
    Ref<Node> _hintsContainer{this, "hints"};
    Ref<LocalizedText> _loadingText{this, "loadingText"};
};

}  // namespace Kavro
