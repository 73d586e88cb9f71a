#include "Args.h"
#include "Command.h"
#include "WholeFiles.h"

#include "core/Error.h"
#include "core/formats/TExeStream.h"
#include "core/formats/WindowLayoutText.h"
#include "core/io/AtomicFile.h"
#include "core/io/LittleEndian.h"
#include "core/io/MemoryStream.h"
#include "core/text/TerminalText.h"

#include <cstring>
#include <iostream>

namespace tvx::cli {

namespace {

// The bytes of the program itself: those before the appended data when that data is exactly one
// layout record, as `set` writes it; otherwise the whole file. A trailer that does not frame a
// record (damaged, or lying about its length up to claiming the whole program) is then kept as
// part of the program and the new record goes after it, so nothing of the file is ever cut.
std::int64_t programSize(FileStream& file, const std::string& path) {
    try {
        TExeStream data(path, TExeStream::Access::ReadOnly);
        WindowLayout::Read(data);
        if (data.position() == data.size()) return data.base();
    } catch (const Error&) {
        // No record of ours: the whole file is the program.
    }
    return file.size();
}

// The program followed by the record and its trailer, written beside the program and renamed
// over it at the end: a failure (a full disk) leaves the program with its old record, and the
// program keeps its mode, so it still runs.
void appendRecord(const std::string& path, const WindowLayout& layout) {
    MemoryStream record;
    layout.Write(record);
    std::uint8_t trailer[TExeStream::TrailerSize];
    le::put32(trailer, std::uint32_t(record.bytes().size()));
    std::memcpy(trailer + 4, TExeStream::Magic, sizeof TExeStream::Magic);

    FileStream program(path, FileStream::Mode::OpenRead);
    const std::int64_t keep = programSize(program, path);
    AtomicFile out(path);
    program.setPosition(0);
    if (keep > 0) out.stream().copyFrom(program, keep);
    out.stream().writeBuffer(record.bytes().data(), record.bytes().size());
    out.stream().writeBuffer(trailer, sizeof trailer);
    out.commit();
}

int runLayout(const std::vector<std::string>& args) {
    Args parsed(args, {});
    const auto& words = parsed.positionals();
    if (words.size() == 2 && words[0] == "get") {
        TExeStream stream(words[1], TExeStream::Access::ReadOnly);
        for (const auto& [name, value] : layoutValues(WindowLayout::Read(stream)))
            std::cout << name << " = " << TerminalText(value) << "\n";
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
        // Texts come as `get` prints them, escapes and all.
        layout.caption = FromTerminalText(layout.caption);
        layout.fontName = FromTerminalText(layout.fontName);
        appendRecord(words[1], layout);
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
    "flags 0 or 1; left and top are left out when centred is 1. Texts are printed with control\n"
    "characters and backslashes escaped (\\n, \\t, \\xHH, \\\\), and read back the same way.\n"
    "Lines starting with # are comments. For example:\n"
    "  tvx layout get ManHelp > layout.ini && tvx layout set CapHelp layout.ini\n",
    runLayout,
}};

} // namespace

} // namespace tvx::cli
