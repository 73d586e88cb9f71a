#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tvx::cli {

using InfoLines = std::vector<std::pair<std::string, std::string>>;

// What `tvx info` prints for one kind of file, chosen by the file name's extension (lower case,
// with the dot). Each format's file registers itself with a static InfoFormat::Registrar.
struct InfoFormat {
    std::string extension;
    InfoLines (*describe)(const std::string& path);

    struct Registrar {
        explicit Registrar(InfoFormat format);
    };
    static const InfoFormat* find(const std::string& path);
    static std::vector<std::string> extensions();
};

} // namespace tvx::cli
