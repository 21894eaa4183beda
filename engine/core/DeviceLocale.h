#pragma once
// The device's language and number format. Read from the environment (LC_ALL, LC_NUMERIC,
// LC_MESSAGES, LANG) on desktop, and overridable for tests and the command line.
#include <string>

namespace engine {

class DeviceLocale {
public:
    // Reads the process environment.
    static DeviceLocale FromEnvironment();
    DeviceLocale() = default;
    DeviceLocale(std::string language, char decimalSeparator)
        : _language(std::move(language)), _decimalSeparator(decimalSeparator) {}

    // Two-letter ISO 639-1 code in lower case, "en" when unknown.
    const std::string& language() const { return _language; }
    char decimalSeparator() const { return _decimalSeparator; }
    void setLanguage(std::string language) { _language = std::move(language); }
    void setDecimalSeparator(char separator) { _decimalSeparator = separator; }

    // The separator conventionally used with a language ("," for ru, de, fr, ...).
    static char SeparatorForLanguage(const std::string& language);

private:
    std::string _language = "en";
    char _decimalSeparator = '.';
};

}  // namespace engine
