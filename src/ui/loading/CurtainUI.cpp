/*
 * Fills the curtain either with one hint prefab or with a node handed in by the caller, and plays
 * its two animations. A hint passes from a table of unlock conditions and commands, through a
 * random pick among the candidates, to a prefab path built from the enum's number. Choosing the
 * candidates may execute a command on the session, so filling the curtain with a hint is not a
 * mere read.
 */
#include "ui/loading/CurtainUI.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/random/RandomUtils.h"
#include "core/sound/SoundManager.h"
#include "core/time/TimeHelper.h"
#include "platform/motion/Animator.h"
#include "progress/player/TutorialFlagCommands.h"
#include "session/GameSession.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(CurtainUI);

void CurtainUI::Initialize(bool withHints, const std::optional<LevelInfo>& levelInfo) {
    _loadingText->SetTextId(TextId::LockText);
    _hintsContainer->DestroyChildren();
    if (!withHints) return;

    HashRandom random(static_cast<std::uint32_t>(TimeHelper::Now().Ticks()));
    // The list is never empty, as the random pick needs: Blast is unlocked without conditions, so
    // it is either returned as new or is already among the shown ones.
    const std::vector<Hint> hints = GetPossibleHints(Session(), levelInfo);
    ResourcesHelper::InstantiatePrefab(GetHintPath(RandomUtils::GetRandomElementFromList(random, hints)),
                                       _hintsContainer.Get());
}

void CurtainUI::Initialize(Node& picture) {
    // Clears what the container held and sets the loading text. The missing level is not looked
    // at, because no hint is wanted.
    Initialize(false, std::nullopt);
    picture.SetParent(_hintsContainer.Get());
    picture.SetScale(1);
    picture.SetPosition(Vec2(0));
}

void CurtainUI::FadeIn() {
    _vertical->Play("FadeIn");
    SoundManager::Instance().Play(SoundIds::PopupOpen);
}

void CurtainUI::FadeOut() {
    _vertical->Play("FadeOut");
}

std::vector<CurtainUI::Hint> CurtainUI::GetPossibleHints(GameSession& session,
                                                         const std::optional<LevelInfo>& levelInfo) {
    const TutorialsState& tutorials = session.PlayerProgress().TutorialsState;

    // Without a level nothing counts as reached.
    const auto reached = [&](int levelId) { return levelInfo && levelInfo->LevelId >= levelId; };
    const auto hasTrick = [&](TrickId trick, bool isIntroduced) {
        // The reached test must stay to the left: it is false without a level, and so keeps the
        // next operand from dereferencing an empty levelInfo.
        return isIntroduced || (reached(session.GameData.Templates().GetTrickTemplate(trick).RequiresLevel) &&
                                Match3LevelsHelper::IsSagaGroup(levelInfo->LevelGroup));
    };

    const struct {
        Hint hint;
        bool isUnlocked;
        // Its precondition fails once the hint has been shown.
        const BaseCommand& setShown;
    } rows[] = {
        {Hint::Blast, true, SetBlastCurtainsHintShownCommand()},
        {Hint::Star, reached(1), SetStarCurtainsHintShownCommand()},
        {Hint::Lightning, reached(2), SetLightningCurtainsHintShownCommand()},
        {Hint::Hummer, hasTrick(TrickId::trickHummer, tutorials.TrickHummerTutorialCompleted),
         SetHummerCurtainsHintShownCommand()},
        {Hint::Bomb, hasTrick(TrickId::trickBomb, tutorials.TrickBombTutorialCompleted),
         SetBombCurtainsHintShownCommand()},
        {Hint::Color, hasTrick(TrickId::trickColor, tutorials.TrickColorTutorialCompleted),
         SetColorCurtainsHintShownCommand()},
        {Hint::Glove, hasTrick(TrickId::trickGlove, tutorials.TrickGloveTutorialCompleted),
         SetGloveCurtainsHintShownCommand()},
    };

    std::vector<Hint> shown;
    for (const auto& row : rows) {
        // A failed check is read as "already shown". A hint that is neither shown nor unlocked
        // falls through both branches, and the search goes on. With only Blast shown, level 1 and
        // the tricks locked, the first call returns {Star} and the next one {Blast, Star}.
        if (!session.CommandProcessor().CheckFast(row.setShown)) {
            shown.push_back(row.hint);
        } else if (row.isUnlocked) {
            session.CommandProcessor().Execute(row.setShown);
            return {row.hint};
        }
    }
    return shown;
}

std::string CurtainUI::GetHintPath(Hint hint) {
    // The enum's number is part of the prefab's name, so reordering Hint would change which prefab
    // is loaded: Hummer, for one, gives 4.
    return fmt::format("{0}/{1}{2}", Constants::LoadingHintsPath, Constants::LoadingHintPrefix, static_cast<int>(hint));
}

}  // namespace Kavro
