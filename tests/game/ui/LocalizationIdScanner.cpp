/*
 * Collects localisation ids from C++ sources with regular expressions and from JSON by walking the
 * tree, then looks them up in a table. For sources, comments are first blanked out without
 * changing any offset, so a match position in the blanked text still gives the right line.
 * ScanRepository picks the scanner by folder and extension and joins the results in path order;
 * MissingTexts turns them into readable problems. Ids are not merged: one used in two places is
 * found twice, each time with its own location.
 */
#include "tests/game/ui/LocalizationIdScanner.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/ui/ELocalization.h"

namespace localization_test {
namespace {

std::size_t LineOf(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// The string literals in `text`, undoing the simple escapes.
std::vector<std::string> Literals(const std::string& text) {
    // A quote, then any run of plain characters or of a backslash with the character after it,
    // then the closing quote. An escaped quote therefore does not end the literal. Static, since
    // building a regex is slow.
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
        std::string value;
        const std::string raw = (*it)[1].str();
        // Drops the backslash and keeps the character behind it, so an escaped quote comes out as
        // a plain quote.
        for (std::size_t i = 0; i < raw.size(); ++i)
            value.push_back(raw[i] == '\\' && i + 1 < raw.size() ? raw[++i] : raw[i]);
        out.push_back(std::move(value));
    }
    return out;
}

// These keys hold ids wherever they occur in the data, whatever the type of the component around
// them.
bool IsIdField(const std::string& key) {
    static const std::vector<std::string> names = {
        "titleId", "bodyId", "_restaurantName", "_nextRestaurantName", "_currentBranch", "_newBranch"};
    return std::find(names.begin(), names.end(), key) != names.end() || key.ends_with("LocalizationId");
}

// Walks the tree depth first and carries the path along for the report. Objects are visited in key
// order, not file order, because nlohmann::json keeps its keys sorted; within one object bodyId
// comes before titleId.
void ScanNode(const nlohmann::json& node, const std::string& file, const std::string& path, std::vector<FoundId>& out) {
    if (node.is_object()) {
        const auto type = node.find("type");
        const auto fields = node.find("fields");
        // "_id" counts only inside a SimpleLocalizable, since other components may use that name
        // for something else. IsIdField does not know the key, so the walk through the same fields
        // below does not report it a second time.
        if (type != node.end() && *type == "SimpleLocalizable" && fields != node.end() && fields->is_object()) {
            const auto id = fields->find("_id");
            if (id != fields->end() && id->is_string() && !id->get_ref<const std::string&>().empty())
                out.push_back({id->get<std::string>(), file + ": " + path + ".fields._id"});
        }
        for (const auto& [key, value] : node.items()) {
            // Top-level keys get no leading dot, so paths read like items[0].bodyId.
            const std::string child = path.empty() ? key : path + "." + key;
            if (IsIdField(key) && value.is_string()) {
                if (!value.get_ref<const std::string&>().empty())
                    out.push_back({value.get<std::string>(), file + ": " + child});
                // A string has nothing below it. An id field holding an object or array is not
                // caught here and is walked like any other node.
                continue;
            }
            ScanNode(value, file, child, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            ScanNode(node[i], file, path + "[" + std::to_string(i) + "]", out);
    }
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Copies the source and overwrites comments with spaces, keeping length and line breaks. Literals
// are stepped over first, because a "//" inside a string, as in a web address, starts no comment.
std::string WithoutComments(std::string_view source) {
    std::string out(source);
    std::size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        if (c == 'R' && next == '"' &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_'))) {
            // Raw string literal R"delim( ... )delim": skip it whole.
            const std::size_t open = out.find('(', i + 2);
            if (open == std::string::npos) break;
            // The delimiter between the quote and the parenthesis is part of the ending: a literal
            // opened with R"src( closes only at )src". Without a closing match the rest of the
            // text counts as part of the literal.
            const std::string close = ")" + out.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = out.find(close, open + 1);
            i = end == std::string::npos ? out.size() : end + close.size();
        } else if (c == '"' || c == '\'') {
            // An escaped character is skipped together with its backslash, so an escaped quote
            // does not end the literal. The step after the loop moves past the closing quote.
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\') ++i;
            ++i;
        } else if (c == '/' && next == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (c == '/' && next == '*') {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<FoundId> ScanSource(std::string_view source, const std::string& file,
                                const std::vector<std::string>& itemNames) {
    std::vector<FoundId> out;
    // Every rule needs one of these words; most files have none, and the regexes are slow.
    if (source.find("GetLocalized") == std::string_view::npos &&
        source.find("Localization") == std::string_view::npos && source.find("TextId") == std::string_view::npos)
        return out;
    // The three rules run one after the other over the whole text, so ids come out grouped by rule
    // and only within a rule in source order.
    const std::string text = WithoutComments(source);
    auto at = [&](std::size_t offset) { return file + ":" + std::to_string(LineOf(text, offset)); };

    // Matches only when a literal is the sole argument. A call through a constant gives nothing
    // here; its id is found where the constant is declared.
    static const std::regex call(R"re(\bGetLocalized\s*\(\s*"((?:[^"\\]|\\.)*)\"\s*\))re");
    // The captured text is put back in quotes so that Literals can undo its escapes; the match
    // guarantees one literal, so front() is valid.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
        out.push_back({Literals("\"" + (*it)[1].str() + "\"").front(), at(static_cast<std::size_t>(it->position()))});

    // "=" but not "==": a declaration or assignment; "{" a brace initialiser.
    static const std::regex constant(
        R"re(\b\w*(?:LocalizationIds?|LocalizationKey|TextId)\b\s*(?:\[[^\]]*\]\s*)?(?:=(?!=)|\{))re");
    // The match ends just behind the "=" or "{", and every literal from there to the next
    // semicolon is an id. An array of two strings gives two ids, both placed at the line of its
    // name. With no semicolon left, min turns npos into the end of the text.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it) {
        const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
        const std::size_t end = std::min(text.find(';', start), text.size());
        for (std::string& id : Literals(text.substr(start, end - start)))
            out.push_back({std::move(id), at(static_cast<std::size_t>(it->position()))});
    }

    // One id for each item name, all at the line of the prefix: "resource_" with coffee and hotDog
    // gives resource_coffee and resource_hotDog. The rule above does not match these names, since
    // its word boundary must follow directly after "Key".
    static const std::regex prefix(R"re(\b\w*LocalizationKeyPrefix\s*(?:=(?!=)|\{)\s*"((?:[^"\\]|\\.)*)\")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), prefix); it != std::sregex_iterator(); ++it)
        for (const std::string& name : itemNames)
            out.push_back({(*it)[1].str() + name, at(static_cast<std::size_t>(it->position()))});
    return out;
}

std::vector<FoundId> ScanJson(const nlohmann::json& json, const std::string& file) {
    std::vector<FoundId> out;
    ScanNode(json, file, "", out);
    return out;
}

std::vector<FoundId> ScanRepository(const std::filesystem::path& root, const std::string& tablePath,
                                    const std::vector<std::string>& itemNames) {
    namespace fs = std::filesystem;
    std::vector<FoundId> out;
    std::vector<fs::path> files;
    // Both folders must exist under the root; the iterator throws for a missing one.
    for (const char* folder : {"game", "assets"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting gives the same list of ids and problems on
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Always uses forward slashes, which the prefix tests below and the comparison with the
        // table's path rely on.
        const std::string relative = fs::relative(file, root).generic_string();
        const std::string ext = file.extension().string();
        std::vector<FoundId> found;
        if (relative.starts_with("game/") && (ext == ".h" || ext == ".cpp")) {
            found = ScanSource(ReadFile(file), relative, itemNames);
        } else if (relative.starts_with("assets/") && ext == ".json" && relative != "assets/" + tablePath + ".json") {
            // A malformed data file is reported by its own loader's tests; here it must parse.
            found = ScanJson(nlohmann::json::parse(ReadFile(file)), relative);
        }
        out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return out;
}

// Checks each use in each language, so an id missing from the table gives one line per language,
// and one used in two places is named at both.
std::vector<std::string> MissingTexts(const game::LocalizationManager::Table& table, const std::vector<FoundId>& ids) {
    std::vector<std::string> problems;
    for (const FoundId& found : ids) {
        const auto entry = table.find(found.id);
        for (int language = 0; language < game::kLocalizationCount; ++language) {
            const auto index = static_cast<std::size_t>(language);
            // A text is there only if the id is known, the entry reaches this language and the
            // string is not empty. The order matters: each test makes the next access valid.
            if (entry != table.end() && index < entry->second.size() && !entry->second[index].empty()) continue;
            problems.push_back("'" + found.id + "' (used at " + found.where + ") has no " +
                               std::string(game::ToString(static_cast<game::ELocalization>(language))) + " text");
        }
    }
    return problems;
}

}  // namespace localization_test
