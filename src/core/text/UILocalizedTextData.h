// A text described by its keys and constants instead of its letters, so that a label can render it again in another
// language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Language.h"

namespace Kavro {

// How tiers below the text store reach it.
namespace Localization {

// The key itself while no store is plugged in.
std::string GetText(std::string_view key);
void SetLookup(std::string (*lookup)(std::string_view key));

// The language the texts are read in, whose plural rule picks a counted text's form. English until the store says.
Language TextLanguage();
void SetTextLanguage(Language language);

}  // namespace Localization

// One part of a text. Parts are values: the subclasses add only a way to make one.
struct TextDataBase {
    std::string GetText() const { return IsKey ? Localization::GetText(Value) : Value; }
    bool operator==(const TextDataBase&) const = default;

    std::string Value;
    bool IsKey = false;
};

struct LocalizedTextData : TextDataBase {
    explicit LocalizedTextData(std::string_view textId) : TextDataBase{std::string(textId), true} {}
};

struct ConstTextData : TextDataBase {
    explicit ConstTextData(std::string_view text) : TextDataBase{std::string(text), false} {}
};

// A marker such as "{count}" and what takes its place.
struct ReplaceTextDataBase {
    std::string GetNewValue() const { return NewValue.GetText(); }
    bool operator==(const ReplaceTextDataBase&) const = default;

    std::string SubstringToReplace;
    TextDataBase NewValue;
};

struct ReplaceTextDataConst : ReplaceTextDataBase {
    ReplaceTextDataConst(std::string_view marker, std::string_view text)
        : ReplaceTextDataBase{std::string(marker), ConstTextData(text)} {}
};

struct ReplaceTextDataLocalized : ReplaceTextDataBase {
    ReplaceTextDataLocalized(std::string_view marker, std::string_view textId)
        : ReplaceTextDataBase{std::string(marker), LocalizedTextData(textId)} {}
};

struct UILocalizedTextData {
    UILocalizedTextData() = default;
    explicit UILocalizedTextData(std::string_view textId);
    explicit UILocalizedTextData(TextDataBase data, std::vector<ReplaceTextDataBase> replaceData = {});
    explicit UILocalizedTextData(std::vector<TextDataBase> data, std::vector<ReplaceTextDataBase> replaceData = {});

    static UILocalizedTextData SingleLocalizedText(std::string_view textId) { return UILocalizedTextData(textId); }
    static UILocalizedTextData CreateSimpleIdText(std::string_view textId) { return UILocalizedTextData(textId); }
    static UILocalizedTextData CreateSimpleConstText(std::string_view text);
    static UILocalizedTextData CreateLocReplace1SimpleIdText(std::string_view textId,
                                                             std::string_view substringToReplace,
                                                             std::string_view replaceTextId);
    static UILocalizedTextData CreateConstReplace1SimpleIdText(std::string_view textId,
                                                               std::string_view substringToReplace,
                                                               std::string_view replaceConstant);

    UILocalizedTextData& AddTextData(TextDataBase part);
    UILocalizedTextData& AddReplaceData(ReplaceTextDataBase replacement);

    // The parts joined in the current language, with the replacements applied in order.
    std::string GetText() const;

    bool operator==(const UILocalizedTextData&) const = default;

    std::vector<TextDataBase> TextData;
    std::vector<ReplaceTextDataBase> ReplaceData;
};

// Plural forms, by the rule of the language the texts are read in. Russian takes the first for 1, 21, 101, the second
// for 2 to 4, 22 to 24, and the third for the rest; the other languages take the first for exactly 1 and the third for
// every other number, so that English says "1 day", "21 days" and "0 days".
namespace CasesUtil {

std::string getForm(std::int64_t value, std::string_view form1TextId, std::string_view form2TextId,
                    std::string_view form3TextId);
// The id with ".form1", ".form2" or ".form3".
std::string getFormKey(std::int64_t value, std::string_view id);
// That key as a part, after the number and the delimiter if asked.
std::vector<TextDataBase> getFormById(std::int64_t value, std::string_view id, bool appendValue = false,
                                      std::string_view appendValueDelimiter = " ");

}  // namespace CasesUtil
}  // namespace Kavro
