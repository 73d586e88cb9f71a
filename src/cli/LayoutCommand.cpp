#include "Args.h"
#include "Command.h"
#include "WholeFiles.h"

#include "core/Error.h"
#include "core/io/MemoryStream.h"
#include "core/formats/TExeStream.h"
#include "core/formats/WindowLayoutText.h"

#include <iostream>

namespace tvx::cli {

namespace {

int runLayout(const std::vector<std::string>& args) {
    Args parsed(args, {});
    const auto& words = parsed.positionals();
    if (words.size() == 2 && words[0] == "get") {
        TExeStream stream(words[1], TExeStream::Access::ReadOnly);
        std::cout << formatLayoutText(WindowLayout::Read(stream));
        return 0;
    }
    if (words.size() == 3 && words[0] == "set") {
        // Everything is checked and built before the program file is touched.
        WindowLayout layout;
        try {
            layout = parseLayoutText(readWholeFile(words[2], 64 * 1024));
        } catch (const Error& e) {
            throw Error(words[2] + ": " + e.what());
        }
        MemoryStream record;
        layout.Write(record);
        TExeStream stream(words[1], TExeStream::Access::ReadWrite);
        stream.truncate(0);
        stream.writeBuffer(record.bytes().data(), record.bytes().size());
        return 0;
    }
    throw UsageError{"Use `tvx layout get PROGRAM` or `tvx layout set PROGRAM LAYOUT.ini`"};
}

const Command::Registrar registrar{{
    "layout",
    "print or set the window layout record appended to the tutorial player",
    "Usage: tvx layout get PROGRAM\n"
    "       tvx layout set PROGRAM LAYOUT.ini\n\n"
    "The tutorial player takes its window's size, caption, colours and the places of its picture\n"
    "and description from a record appended to its own program file. `get` prints that record\n"
    "as `name = value` lines, one a field in record order; `set` reads such lines and appends\n"
    "the record to PROGRAM, replacing the one it carries (the program still runs as before).\n"
    "Numbers are decimal or 0x hexadecimal, colours 0xAABBGGRR (0xFF0000NN: system colour NN),\n"
    "flags 0 or 1; left and top are left out when centred is 1. Lines starting with # are\n"
    "comments. For example:\n"
    "  tvx layout get ManHelp > layout.ini && tvx layout set CapHelp layout.ini\n",
    runLayout,
}};

} // namespace

} // namespace tvx::cli
