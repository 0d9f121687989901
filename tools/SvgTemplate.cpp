/*
 * Expands a template by recursion. Each file is read whole, its placeholders are replaced first,
 * and the result is then scanned for include directives, so a directive's file name and arguments
 * may themselves use placeholders. An included file goes through the same steps with a copy of the
 * parameters plus its own, and its text replaces the directive. The list of files read is kept in
 * the object and grows across calls. Bad input ends the expansion with an exception.
 */
#include "SvgTemplate.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The top file has depth 0, so 16 nested includes pass and the 17th throws. This stops a file that
// includes itself, directly or through others.
constexpr int kMaxIncludeDepth = 16;

std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    // An empty file sets the fail bit of text here, but str() still returns an empty string.
    text << in.rdbuf();
    return text.str();
}

// Splits the directive's argument text: a quoted file name, then NAME=VALUE words (values may be quoted).
std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // Kept apart from word so that a pair of quotes with nothing between them still counts as an
    // empty word.
    bool inWord = false;
    for (char c : text) {
        if (c == '"') {
            // Quotes are dropped and may open inside a word: T="a b" becomes the single word T=a
            // b.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

} // namespace

std::string SvgTemplate::expand(const std::filesystem::path& file, const TemplateParams& params)
{
    return expandFile(file, params, 0);
}

std::string SvgTemplate::substitute(
    const std::string& text, const TemplateParams& params, const std::filesystem::path& file)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t start = text.find("${", pos);
        if (start == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return out;
        }
        // The first closing brace ends the placeholder, so a default cannot contain one.
        size_t end = text.find('}', start);
        if (end == std::string::npos)
            throw std::runtime_error(file.string() + ": unclosed ${");
        out.append(text, pos, start - pos);
        std::string key = text.substr(start + 2, end - start - 2);
        std::string fallback;
        bool hasFallback = false;
        // The first colon splits: ${T:a:b} has the key T and the default a:b, and ${T:} expands to
        // nothing instead of throwing.
        if (size_t colon = key.find(':'); colon != std::string::npos) {
            fallback = key.substr(colon + 1);
            key.resize(colon);
            hasFallback = true;
        }
        if (auto found = params.find(key); found != params.end())
            out += found->second;
        else if (hasFallback)
            out += fallback;
        else
            throw std::runtime_error(file.string() + ": no value for ${" + key + "}");
        // Continues after the brace in the source text, so an inserted value is not searched for
        // placeholders in this pass.
        pos = end + 1;
    }
}

std::string SvgTemplate::expandFile(const std::filesystem::path& file, const TemplateParams& params, int depth)
{
    if (depth > kMaxIncludeDepth)
        throw std::runtime_error(file.string() + ": includes nest too deep");
    // Keeps first-read order and skips repeats, since one fragment may be included many times.
    if (std::find(filesRead_.begin(), filesRead_.end(), file) == filesRead_.end())
        filesRead_.push_back(file);
    const std::string text = substitute(readText(file), params, file);

    static const std::string opener = "<!--#include";
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t start = text.find(opener, pos);
        if (start == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return out;
        }
        size_t end = text.find("-->", start);
        if (end == std::string::npos)
            throw std::runtime_error(file.string() + ": unclosed include");
        out.append(text, pos, start - pos);
        std::vector<std::string> words = splitWords(text.substr(start + opener.size(), end - start - opener.size()));
        if (words.empty())
            throw std::runtime_error(file.string() + ": include names no file");
        // A copy, so a directive's values reach the included file and its own includes but not the
        // directives after this one.
        TemplateParams inner = params;
        for (size_t i = 1; i < words.size(); ++i) {
            size_t eq = words[i].find('=');
            if (eq == std::string::npos)
                throw std::runtime_error(file.string() + ": include argument without '=': " + words[i]);
            inner[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
        out += expandFile(file.parent_path() / words[0], inner, depth + 1);
        pos = end + 3;
    }
}
