// The help book: a list of the board's mechanics, and a looping preview of the chosen one with captions.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "ui/scrolling/ScrollHelpers.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

struct Match3MechanicPreviewTemplate;

struct BookInfoMechanicSelected {
    std::string MechanicId;
};

// A preview has come to the phase that the caption of this index describes.
struct InfoBookPreviewAnimStateChanged {
    int Frame = 0;
};

// On the root of a preview, beside its animator, whose events "OnEnterFrame:1" and "PlaySound:Match1" it carries out.
class Match3MechanicPreviewUI : public Component {
    void Awake() override;
};

class MechanicTutorialSlot : public UIElement {
public:
    void Initialize(const Match3MechanicPreviewTemplate& mechanic, bool isUnlocked);
    void Select() { _selectedLook->SetActive(true); }
    void Deselect() { _selectedLook->SetActive(false); }

    const Match3MechanicPreviewTemplate* Template = nullptr;

private:
    Ref<UniversalButton> _btn{this, ""};
    Ref<Node> _selectedLook{this, "selected"};
};

class MechanicTutorialUI : public UIPopupBase,
                           public ISubscriber<InfoBookPreviewAnimStateChanged>,
                           public ISubscriber<BookInfoMechanicSelected> {
public:
    // Opens on the first page, or introduces the given mechanic, which counts as known from then on.
    void Initialize(const std::optional<std::string>& mechanicToSelect = std::nullopt);

    void OnEvent(const InfoBookPreviewAnimStateChanged& e) override;
    void OnEvent(const BookInfoMechanicSelected& e) override { SelectMechanic(e.MechanicId); }

private:
    void Awake() override;
    void OnOrientationChange(MobileOrientation) override { RestartPreview(); }
    void OnDoDestroy() override;

    void SelectMechanic(const std::string& mechanicId);
    void RestartPreview();

    Ref<LocalizedText> _helpLabel{this, "caption"};
    Ref<UniversalButton> _okButton{this, "okButton"};
    Ref<AutoScrollToSelectedButton> _autoScroll{this, "list"};
    Ref<Node> _slotTemplate{this, "slotTemplate"};
    Ref<Node> _preview{this, "preview"};

    std::map<std::string, Handle<MechanicTutorialSlot>> _slots;
    Handle<MechanicTutorialSlot> _currentSlot;
};

}  // namespace Kavro
