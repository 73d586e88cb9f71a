#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tvx::cli {

// A command's arguments split into options and positionals. Options are "--name value" (or
// "--name=value") for value options, "--name" for flags; "-o" and "-i" are short value options
// where a command lists them. Unknown options and missing values throw UsageError.
class Args {
public:
    Args(const std::vector<std::string>& args, std::set<std::string> valueOptions,
         std::set<std::string> flags = {});

    const std::vector<std::string>& positionals() const { return m_positionals; }
    std::optional<std::string> value(const std::string& option) const;
    bool has(const std::string& option) const;

private:
    std::vector<std::pair<std::string, std::string>> m_values;
    std::set<std::string> m_flagsSeen;
    std::vector<std::string> m_positionals;
};

// A wrong command line; main prints it with the command's usage and exits with status 2.
struct UsageError {
    std::string message;
};

// Parses a whole decimal number in [low, high]; throws UsageError naming the option otherwise.
long parseInteger(const std::string& text, long low, long high, const std::string& what);
// Parses "WxH" with both in [1, 65535].
void parseSize(const std::string& text, int& width, int& height);

// The file name's extension in lower case with its dot (".boa"), or "" when it has none.
std::string lowerExtension(const std::string& path);

} // namespace tvx::cli
