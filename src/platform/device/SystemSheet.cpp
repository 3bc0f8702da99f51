#include "platform/device/SystemSheet.h"

#include "platform/controls/Button.h"
#include "platform/draw/Label.h"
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
            Close();
            chosen(id);
        });
    }
}

void SystemSheet::Close() {
    if (_root) _root->Destroy();
}

}  // namespace Kavro
