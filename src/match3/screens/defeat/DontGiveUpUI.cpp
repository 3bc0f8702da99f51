/*
 * Shows what leaving the level would cost; continuing only closes the popup, while the close
 * button also queues the end of the level with the reason Exit.
 */
#include "match3/screens/defeat/DontGiveUpUI.h"

#include "match3/screens/level/LevelActions.h"
#include "platform/templates/Template.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(DontGiveUpUI);

void DontGiveUpUI::Initialize() {
    _losses->Initialize(Session(), TextId::PopupDontGiveUpDescription);
    _closeBtn->SetCallback(this, [this] { OnDefeatClicked(); });
    _continuePlayButton->SetCallback(this, [this] { TweenOutAndClose(); });
    TweenIn();
}

void DontGiveUpUI::OnDefeatClicked() {
    CloseUI();
    Match3FinishAction::Enqueue(Session(), Match3FinishEvent::FinishReason::Exit);
}

}  // namespace Kavro
