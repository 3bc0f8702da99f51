/*
 * Turns blocks of "key=value" lines into lookup tables and answers text requests from them.
 * ParseLocales splits the JSON into one block per language, Initialize keeps those blocks, and
 * SetLanguage builds the active table from them and reloads each bundle. Find searches the active
 * table and then the bundles, and GetText builds on it. The single store is made by Instance,
 * which also connects it to Localization, and it has to be initialized before its language can be
 * set.
 */
#include "server/texts/LocaleManager.h"

#include <fmt/format.h>
#include <memory>
#include <stdexcept>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/text/UILocalizedTextData.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Strings.h"
#include "platform/base/Reset.h"

namespace Kavro {
namespace {

// Puts the texts of the cutscene editor's sample scenes in front of all others.
class DebugLocaleManager final : public LocaleManager {
public:
    // These texts lie in a table of their own that SetLanguage doesn't touch, so they are the same
    // in every language. The key "welcome.1.uncle" becomes
    // "special.event.TEST.cutscene.welcome.1.uncle".
    DebugLocaleManager() {
        constexpr std::pair<const char*, const char*> lines[] = {
            {"welcome.1.uncle", "Hello and welcome to the cutscene editor!"},
            {"welcome.2.niece", "Every scene is a list of actions, played one after another."},
            {"welcome.3.uncle", "A message shows a speaker and a line."},
            {"welcome.4.niece", "A tap moves on to the next one."},
            {"intro.1.uncle", "Characters can stand on the left."},
            {"intro.2.conductor", "Or on the right."},
            {"intro.3.niece", "And they can swap places."},
            {"intro.4.uncle", "Each has a few emotions to choose from."},
            {"defeat.1.conductor", "A scene can fade to black."},
            {"defeat.2.niece", "It can show a picture or a caption."},
            {"defeat.3.uncle", "Long lines wrap inside the speech bubble, so there is no need to break them by hand."},
            {"defeat.4.niece", "Short ones fit too."},
            {"outro.1.uncle", "That is all there is to it."},
            {"outro.2.conductor", "Remember to save your scene."},
            {"outro.3.niece", "Then try it in the game."},
            {"outro.4.uncle", "Goodbye for now!"},
        };
        constexpr std::pair<const char*, const char*> names[] = {
            {"uncle", "Uncle"}, {"niece", "Niece"}, {"conductor", "Conductor"}};

        for (const auto& [key, text] : lines) _dic[fmt::format("special.event.TEST.cutscene.{}", key)] = text;
        for (const auto& [key, text] : names) _dic[fmt::format("offer.20180214CO.cutscene.character.{}", key)] = text;
    }

    // HasText goes through Find, which doesn't look in this table, so it doesn't report these
    // keys.
    std::string GetText(std::string_view key) const override {
        const auto found = _dic.find(key);
        return found != _dic.end() ? found->second : LocaleManager::GetText(key);
    }

private:
    TextTable _dic;
};

std::unique_ptr<LocaleManager> instance;

// After a reset the next call of Instance builds a new, uninitialized store.
const ResetRegistration reset(ResetPhase::Services, [] { instance.reset(); });

TextTable TextsOf(const LocalesData& locales, Language language) {
    return LocaleManager::ConvertPropertiesToKeyValue(
        CommonUtils::GetValueSafe(locales, EnumExtensions::ToLowerString(language)));
}

// Null means that the key is missing, so an empty text still counts as found. The pointer holds
// only until the table is rebuilt, as SetLanguage does.
const std::string* FindIn(const TextTable& table, std::string_view key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace

// The whole asset is kept, since every change of language parses it again.
LocaleDataFromBundle::LocaleDataFromBundle(std::string textAsset, Language language)
    : _textAsset(std::move(textAsset)) {
    LoadData(language);
}

void LocaleDataFromBundle::LoadData(Language language) {
    // Cleared first, so that a failed load leaves no texts rather than those of the previous
    // language.
    _data.clear();

    const auto locales = LocaleManager::ParseLocales(_textAsset);
    if (!locales) {
        GameLogger::LogError("Can't parce bundle locales data!");
    } else if (!locales->contains(EnumExtensions::ToLowerString(language))) {
        GameLogger::LogError(fmt::format("Invalid locales in bundle: no key of lang {} src: {}", language, _textAsset));
    } else {
        _data = TextsOf(*locales, language);
    }
}

const std::string* LocaleDataFromBundle::GetText(std::string_view key) const {
    return FindIn(_data, key);
}

LocaleManager& LocaleManager::Instance() {
    if (!instance) {
        instance = std::make_unique<DebugLocaleManager>();
        // The lookup asks for the instance on each call instead of holding a reference, so it
        // stays valid when the store is disposed of and made again.
        Localization::SetLookup([](std::string_view key) { return Instance().GetText(key); });
    }
    return *instance;
}

std::optional<LocalesData> LocaleManager::ParseLocales(std::string_view data) {
    try {
        const JsonValue document = JsonValue::Parse(data);
        if (!document.IsObject()) return std::nullopt;

        LocalesData locales;
        for (const auto& [language, block] : document.AsObject()) {
            // Values that aren't strings are skipped: {"en": "a=b", "v": 3} yields only "en".
            if (block.IsString()) locales[language] = block.AsString();
        }
        return locales;
    } catch (const JsonException& error) {
        GameLogger::LogError(fmt::format("Can't parse locales: {}", error.what()));
        return std::nullopt;
    }
}

// The first part is the key and the rest are joined again, so "title = A=B" gives "title" with the
// text "A=B". Spaces around each part are trimmed, and an entry without a value gets an empty
// text. When a key is repeated, the last entry wins.
TextTable LocaleManager::ConvertPropertiesToKeyValue(std::string_view text) {
    TextTable table;
    for (const std::string_view entry : Strings::SplitView(text, "\r\n")) {
        std::vector<std::string_view> parts = Strings::SplitView(entry, "=");
        std::erase(parts, "");
        if (parts.empty()) continue;

        for (std::string_view& part : parts) part = Strings::Trim(part);
        const std::string value = fmt::to_string(fmt::join(parts.begin() + 1, parts.end(), "="));
        // A backslash followed by "n" in the source becomes a real line feed.
        table[std::string(parts.front())] = Strings::Replace(value, "\\n", "\n");
    }
    return table;
}

void LocaleManager::Initialize(LocalesData localesData, Language language, bool suppressEvents,
                               bool suppressSetLanguage) {
    if (_initialized) return;

    _localesData = std::move(localesData);
    // Must precede SetLanguage, which throws while this is false. With suppressSetLanguage the
    // active table stays empty until someone calls SetLanguage.
    _initialized = true;
    if (!suppressSetLanguage) SetLanguage(language, suppressEvents);
}

void LocaleManager::SetLanguage(Language language, bool suppressEvents) {
    if (!_initialized) throw std::logic_error("LocaleManager not initialized!");

    CurrentLanguage = language;
    GameLogger::LogWarning("Language Changed to:" + EnumName(language));

    _data = TextsOf(_localesData, language);
    // merge adds only keys that are not there yet, so English fills the gaps and replaces nothing.
    if (language != Language::EN) _data.merge(TextsOf(_localesData, Language::EN));
    // BundleLanguage reads CurrentLanguage, so that has to be set by now.
    Localization::SetTextLanguage(BundleLanguage());
    for (LocaleDataFromBundle& bundle : _textsFromBundles) bundle.LoadData(BundleLanguage());

    // Comes last, so that listeners who ask for texts already get the new ones.
    if (!suppressEvents) ForceFireLanguageChangedEvent();
}

void LocaleManager::ForceFireLanguageChangedEvent() {
    OnLocaleChanged();
    GlobalEventManager::Publish(LocaleChangedEvent());
}

std::string LocaleManager::GetText(std::string_view key) const {
    if (const std::string* text = Find(key)) return CommonUtils::ReplaceZWSP(*text);

    GameLogger::LogError(fmt::format("No localization for key: {}", key));
    return std::string(key);
}

void LocaleManager::AddTextsFromBundle(std::string textAsset) {
    // The texts can be used at once, in the language that fits now. Before Initialize that is
    // English, because no blocks are loaded.
    _textsFromBundles.emplace_back(std::move(textAsset), BundleLanguage());
}

void LocaleManager::Dispose() {
    // The reset destroys this very object, so nothing may touch a member after it. A store other
    // than the shared one is left alone.
    if (this == instance.get()) instance.reset();
}

// The active table already contains the English fallbacks, so a shipped English text wins over a
// bundle's text in the current language. Among bundles, the one added first wins.
const std::string* LocaleManager::Find(std::string_view key) const {
    if (const std::string* text = FindIn(_data, key)) return text;

    for (const LocaleDataFromBundle& bundle : _textsFromBundles) {
        if (const std::string* text = bundle.GetText(key)) return text;
    }
    return nullptr;
}

Language LocaleManager::BundleLanguage() const {
    return _localesData.contains(EnumExtensions::ToLowerString(CurrentLanguage)) ? CurrentLanguage : Language::EN;
}

}  // namespace Kavro
