/*
 * Builds a dialog from a template, fills its labels, and sends each button's click, and the back
 * key, down one path that closes the sheet and then reports the button's id.
 */
#include "platform/device/SystemSheet.h"

#include "platform/controls/Button.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "platform/templates/Template.h"

namespace Kavro {

void SystemSheet::Open(std::string_view templatePath, const std::map<std::string, std::string>& texts,
                       std::function<void(const std::string&)> chosen) {
    Close();
    _root = Template::Load(templatePath).Instantiate();
    _root->KeepAcrossScenes();

    for (const auto& [id, text] : texts) _root->ById(id).Require<Label>().SetText(Label::Literal(text));

    for (Button* button : _root->GetAllInChildren<Button>()) {
        button->Clicked.Add(this, [this, chosen, id = button->GetNode().Id()] {
            // Closing comes first, so that a sheet which `chosen` opens on this same object is not
            // closed by the click that led to it.
            Close();
            chosen(id);
        });
    }

    // As a phone's dialog does, it has the keys while it is open, and the back key dismisses it.
    Input::SetKeyCatcher({this, [this](Key key) {
                              if (key != Key::Back || !_root) return;
                              // The first id found wins: with both a cancelButton and an okButton,
                              // back cancels.
                              for (const char* id : {"cancelButton", "closeButton", "okButton"}) {
                                  if (Node* button = _root->FindById(id)) return button->Require<Button>().Clicked();
                              }
                          }});
}

void SystemSheet::Close() {
    if (!_root) return;
    _root->Destroy();
    Input::SetKeyCatcher({});
}

}  // namespace Kavro
