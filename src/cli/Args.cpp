/*
 * Splits a command's arguments in one pass into positionals, value options and flags, checking
 * each name against the sets the command passes in. Value options are kept in order with repeats,
 * and value() returns the last one. The helper parsers below turn option texts into numbers, sizes
 * and extensions, and every failure is a UsageError.
 */
#include "Args.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace tvx::cli {

Args::Args(const std::vector<std::string>& args, std::set<std::string> valueOptions,
           std::set<std::string> flags) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", any word not starting with '-', and everything after "--" are positionals.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            m_positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only long options split at '=': "--out=a.boa" gives name "--out" and value "a.boa",
        // while "-o=x" stays the whole name and is rejected as unknown.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (valueOptions.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw UsageError{"Missing value for " + name};
                // The next argument is taken as the value even when it starts with '-': "--title
                // --x" sets the title to "--x".
                inlineValue = args[++i];
            }
            m_values.emplace_back(name, *inlineValue);
        } else if (flags.count(name) && !inlineValue) {
            m_flagsSeen.insert(name);
        } else {
            throw UsageError{"Unknown option " + arg};
        }
    }
}

// With "--out a --out b", the result is "b".
std::optional<std::string> Args::value(const std::string& option) const {
    std::optional<std::string> last;
    for (const auto& [name, value] : m_values)
        if (name == option)
            last = value;
    return last;
}

bool Args::has(const std::string& option) const { return m_flagsSeen.count(option) != 0; }

// strtol in base 10, so a leading sign is accepted. "12x" fails because end stops at 'x', and a
// number too large for long fails through ERANGE before the range check.
long parseInteger(const std::string& text, long low, long high, const std::string& what) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high)
        throw UsageError{what + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    return value;
}

void parseSize(const std::string& text, int& width, int& height) {
    // The text is split at the first 'x', so "640x480x2" fails because its height part is "480x2".
    const auto x = text.find('x');
    if (x == std::string::npos)
        throw UsageError{"Size must be WIDTHxHEIGHT, for example 640x480"};
    width = int(parseInteger(text.substr(0, x), 1, 65535, "Width"));
    height = int(parseInteger(text.substr(x + 1), 1, 65535, "Height"));
}

std::string lowerExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "dir.v/file" gives "", and "Movie.BOA"
    // gives ".boa".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

} // namespace tvx::cli
