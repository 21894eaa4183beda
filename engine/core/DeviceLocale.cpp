/*
 * Derives the text language and the decimal separator from the locale environment variables. Each
 * is looked up through its own list of names, in order, and the first value that holds a language
 * wins; without one the language stays at its default.
 */
#include "engine/core/DeviceLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {
// "ru_RU.UTF-8" -> "ru"; "C" and "POSIX" carry no language.
std::string LanguageOf(std::string_view value) {
    if (value.empty() || value == "C" || value == "POSIX" || value.starts_with("C.")) return {};
    std::string lang;
    for (char c : value) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // A word of another length is not taken as a code: "english" gives an empty result.
    return lang.size() >= 2 && lang.size() <= 3 ? lang : std::string{};
}
std::string FirstLanguage(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value) continue;
        std::string lang = LanguageOf(value);
        // LC_ALL=C holds no language, so the search moves on to the next name.
        if (!lang.empty()) return lang;
    }
    return {};
}
}  // namespace

char DeviceLocale::SeparatorForLanguage(const std::string& language) {
    static constexpr std::array<std::string_view, 22> comma = {"ru", "be", "uk", "de", "fr", "es", "it", "pt",
                                                               "nl", "pl", "cs", "sk", "sv", "fi", "da", "nb",
                                                               "tr", "el", "hu", "ro", "bg", "kk"};
    return std::find(comma.begin(), comma.end(), language) != comma.end() ? ',' : '.';
}

DeviceLocale DeviceLocale::FromEnvironment() {
    DeviceLocale locale;
    std::string messages = FirstLanguage({"LC_ALL", "LC_MESSAGES", "LANG"});
    if (!messages.empty()) locale._language = messages;
    std::string numeric = FirstLanguage({"LC_ALL", "LC_NUMERIC", "LANG"});
    // With only LC_MESSAGES=fr_FR set, numeric is empty and the separator follows "fr", giving a
    // comma.
    locale._decimalSeparator = SeparatorForLanguage(numeric.empty() ? locale._language : numeric);
    return locale;
}

}  // namespace engine
