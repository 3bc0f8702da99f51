// The store in which every interface text is looked up by its key: the shipped texts first, then those of bundles.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Language.h"
#include "platform/base/Callback.h"

namespace Kavro {

// From a language's name in lower case to the one block that holds all its texts.
using LocalesData = std::map<std::string, std::string>;
using TextTable = std::map<std::string, std::string, std::less<>>;

// The texts that one bundle brings, in one language at a time.
class LocaleDataFromBundle {
public:
    LocaleDataFromBundle(std::string textAsset, Language language);

    void LoadData(Language language);
    const std::string* GetText(std::string_view key) const;

private:
    std::string _textAsset;
    TextTable _data;
};

// Initialize and the static functions may run on a loader thread while nothing else uses the store.
class LocaleManager {
public:
    virtual ~LocaleManager() = default;

    // Made on first use, and again after Dispose.
    static LocaleManager& Instance();

    // Nothing when the text is not a JSON object.
    static std::optional<LocalesData> ParseLocales(std::string_view data);
    // Entries are "key=value" and end in CR LF; a lone line feed does not end one.
    static TextTable ConvertPropertiesToKeyValue(std::string_view text);

    // Only the first call counts.
    void Initialize(LocalesData localesData, Language language, bool suppressEvents = false,
                    bool suppressSetLanguage = false);
    // Throws before Initialize. Whatever the language lacks is read in English.
    void SetLanguage(Language language, bool suppressEvents = false);
    void ForceFireLanguageChangedEvent();

    // A missing key is logged as an error and returned as its own text.
    virtual std::string GetText(std::string_view key) const;
    bool HasText(std::string_view key) const { return Find(key) != nullptr; }

    // The bundle's "locales" asset. It stays until Dispose.
    void AddTextsFromBundle(std::string textAsset);

    // Frees this store: references to it are no longer valid.
    void Dispose();

    Language CurrentLanguage = Language::RU;
    Signal<> OnLocaleChanged;

private:
    const std::string* Find(std::string_view key) const;
    // English while the game has no texts in the current language, so that the interface is not a mixture.
    Language BundleLanguage() const;

    LocalesData _localesData;
    TextTable _data;
    std::vector<LocaleDataFromBundle> _textsFromBundles;
    bool _initialized = false;
};

}  // namespace Kavro
