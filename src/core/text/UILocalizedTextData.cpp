/*
 * Renders texts from keys and constants on demand, using a lookup function and a language that are
 * set from outside and held as process-wide state. A UILocalizedTextData joins its parts and then
 * applies its replacements; those that are keys go through the lookup at that moment. The plural
 * helpers turn a number into one of three key forms by the current language, so the language has
 * to be set before a counted text is built.
 */
#include "core/text/UILocalizedTextData.h"

#include <fmt/format.h>

#include "core/utils/Strings.h"
#include "platform/base/Reset.h"

namespace Kavro {

namespace Localization {
namespace {

std::string (*currentLookup)(std::string_view) = nullptr;
Language textLanguage = Language::EN;

// These have to match the starting values above, so that a reset leaves no earlier lookup or
// language behind.
const ResetRegistration reset(ResetPhase::Services, [] {
    currentLookup = nullptr;
    textLanguage = Language::EN;
});

}  // namespace

std::string GetText(std::string_view key) {
    return currentLookup ? currentLookup(key) : std::string(key);
}

void SetLookup(std::string (*lookup)(std::string_view)) {
    currentLookup = lookup;
}

Language TextLanguage() {
    return textLanguage;
}

// Leaves the lookup alone. The two have to agree, or the plural rule of one language picks the
// forms for the texts of another.
void SetTextLanguage(Language language) {
    textLanguage = language;
}

}  // namespace Localization

UILocalizedTextData::UILocalizedTextData(std::string_view textId) : UILocalizedTextData(LocalizedTextData(textId)) {}

UILocalizedTextData::UILocalizedTextData(TextDataBase data, std::vector<ReplaceTextDataBase> replaceData)
    : TextData{std::move(data)}, ReplaceData(std::move(replaceData)) {}

UILocalizedTextData::UILocalizedTextData(std::vector<TextDataBase> data, std::vector<ReplaceTextDataBase> replaceData)
    : TextData(std::move(data)), ReplaceData(std::move(replaceData)) {}

UILocalizedTextData UILocalizedTextData::CreateSimpleConstText(std::string_view text) {
    return UILocalizedTextData(ConstTextData(text));
}

UILocalizedTextData UILocalizedTextData::CreateLocReplace1SimpleIdText(std::string_view textId,
                                                                       std::string_view substringToReplace,
                                                                       std::string_view replaceTextId) {
    // AddReplaceData returns a reference to the temporary, and the result is copied from it before
    // the temporary ends.
    return UILocalizedTextData(textId).AddReplaceData(ReplaceTextDataLocalized(substringToReplace, replaceTextId));
}

UILocalizedTextData UILocalizedTextData::CreateConstReplace1SimpleIdText(std::string_view textId,
                                                                         std::string_view substringToReplace,
                                                                         std::string_view replaceConstant) {
    return UILocalizedTextData(textId).AddReplaceData(ReplaceTextDataConst(substringToReplace, replaceConstant));
}

UILocalizedTextData& UILocalizedTextData::AddTextData(TextDataBase part) {
    TextData.push_back(std::move(part));
    return *this;
}

UILocalizedTextData& UILocalizedTextData::AddReplaceData(ReplaceTextDataBase replacement) {
    ReplaceData.push_back(std::move(replacement));
    return *this;
}

std::string UILocalizedTextData::GetText() const {
    std::string text;
    for (const TextDataBase& part : TextData) text += part.GetText();
    for (const ReplaceTextDataBase& replacement : ReplaceData) {
        // Works on what the earlier replacements left: with "{a}" to "{b}" and then "{b}" to "x",
        // the text "{a}" ends as "x".
        text = Strings::Replace(text, replacement.SubstringToReplace, replacement.GetNewValue());
    }
    return text;
}

namespace CasesUtil {

std::string getForm(std::int64_t value, std::string_view form1TextId, std::string_view form2TextId,
                    std::string_view form3TextId) {
    if (Localization::TextLanguage() != Language::RU) return std::string(value == 1 ? form1TextId : form3TextId);

    const bool isTeen = value % 100 / 10 == 1;
    const std::int64_t lastDigit = value % 10;
    // The teens go here whatever their last digit: 112 % 100 / 10 is 1, so 112 takes the third
    // form although it ends in 2. Zero and negative numbers also land here, as their last digit is
    // below 1.
    if (isTeen || lastDigit < 1 || lastDigit > 4) return std::string(form3TextId);
    return std::string(lastDigit == 1 ? form1TextId : form2TextId);
}

std::string getFormKey(std::int64_t value, std::string_view id) {
    return std::string(id) + getForm(value, ".form1", ".form2", ".form3");
}

std::vector<TextDataBase> getFormById(std::int64_t value, std::string_view id, bool appendValue,
                                      std::string_view appendValueDelimiter) {
    std::vector<TextDataBase> parts;
    // The delimiter is part of the constant, so 3 with " " gives "3 " followed by the key.
    if (appendValue) parts.push_back(ConstTextData(fmt::format("{}{}", value, appendValueDelimiter)));
    parts.push_back(LocalizedTextData(getFormKey(value, id)));
    return parts;
}

}  // namespace CasesUtil
}  // namespace Kavro
