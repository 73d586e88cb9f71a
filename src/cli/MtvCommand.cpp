/*
 * Implements the mtv command's two subcommands. pack gathers screen and mouse BOA animations, a
 * mouse track, a description, a scale and an optional sound into one tutorial file. unpack writes
 * those parts back out as separate files in a folder. pack validates each part before writing and
 * keeps the opened streams in locals, because TutorialFile::Write reads them through the content's
 * raw pointers.
 */
#include "Args.h"
#include "Command.h"
#include "WholeFiles.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/formats/TWave.h"
#include "core/formats/TutorialFile.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileStream.h"

#include <filesystem>

namespace tvx::cli {

namespace {

// Opens a BOA file and checks that the player will be able to open it.
std::unique_ptr<FileStream> openAnimation(const std::string& path) {
    // The header is opened and closed only to validate it. The position is then reset to 0 so the
    // writer copies the file from its start.
    auto file = std::make_unique<FileStream>(path, FileStream::Mode::OpenRead);
    try {
        TBOA boa;
        boa.SetStream(file.get());
        boa.OpenRead();
        boa.CloseRead();
    } catch (const Error& e) {
        // The path is prefixed so the message names which animation failed.
        throw Error(path + ": " + e.what());
    }
    file->setPosition(0);
    return file;
}

// Returns the option's value, or throws a usage error naming the missing option.
std::string required(const Args& parsed, const std::string& option) {
    const auto value = parsed.value(option);
    if (!value) throw UsageError{option + " is required"};
    return *value;
}

int pack(const std::vector<std::string>& args) {
    Args parsed(args, {"--screen", "--mouse", "--track", "--description", "--scale", "--sound"});
    if (parsed.positionals().size() != 1) throw UsageError{"Name one output .mtv file"};
    const std::string screenPath = required(parsed, "--screen");
    const std::string mousePath = required(parsed, "--mouse");
    const std::string trackPath = required(parsed, "--track");
    const std::string descriptionPath = required(parsed, "--description");
    // The player divides by the scale when it places the mouse animation.
    const long scale = parseInteger(required(parsed, "--scale"), 1, 255, "The scale");

    TutorialContent content;
    content.scale = std::uint8_t(scale);
    // The description is read with TutorialFile's maximum length as its limit.
    content.description = readWholeFile(descriptionPath, TutorialFile::MaxDescriptionLength);
    auto screen = openAnimation(screenPath);
    auto mouse = openAnimation(mousePath);
    FileStream track(trackPath, FileStream::Mode::OpenRead);
    // Each track record is 4 bytes, so a 10-byte file is refused, while 12 bytes hold 3 points.
    if (const std::int64_t size = track.size(); size % 4 != 0)
        throw Error(trackPath + ": a mouse track is 4-byte records (x, y), but this has " +
                    std::to_string(size) + " bytes");
    // content holds raw pointers. screen, mouse, track and sound are locals of pack, so they
    // outlive the ReplaceFile call that reads them.
    content.screen = screen.get();
    content.mouse = mouse.get();
    content.track = &track;
    std::unique_ptr<FileStream> sound;
    if (const auto soundPath = parsed.value("--sound")) {
        try {
            // A temporary TWave only checks that the sound loads. The file is then opened again as
            // a plain stream, so the stored bytes are the file's own.
            TWave().LoadFromFile(*soundPath);
        } catch (const Error& e) {
            throw Error(*soundPath + ": " + e.what());
        }
        sound = std::make_unique<FileStream>(*soundPath, FileStream::Mode::OpenRead);
        content.sound = sound.get();
    }
    ReplaceFile(parsed.positionals()[0], [&](Stream& out) { TutorialFile::Write(out, content); });
    return 0;
}

int unpack(const std::vector<std::string>& args) {
    Args parsed(args, {});
    if (parsed.positionals().size() != 2) throw UsageError{"Name the .mtv file and a folder"};
    FileStream file(parsed.positionals()[0], FileStream::Mode::OpenRead);
    TutorialFile mtv(file);
    const std::filesystem::path folder = parsed.positionals()[1];
    // create_directories accepts a folder that already exists.
    std::filesystem::create_directories(folder);
    auto save = [&](const char* name, Stream& part) {
        // Each part is rewound before copying, since a part may have been read already.
        part.setPosition(0);
        ReplaceFile((folder / name).string(), [&](Stream& out) { out.copyFrom(part, 0); });
    };
    save("screen.boa", mtv.Screen());
    save("mouse.boa", mtv.Mouse());
    save("track.bin", mtv.Track());
    ReplaceFile((folder / "description.txt").string(), [&](Stream& out) {
        out.writeBuffer(mtv.Description().data(), mtv.Description().size());
    });
    // sound.wav is written only when the lesson has a sound; otherwise no file of that name is
    // made.
    if (mtv.HasSound())
        ReplaceFile((folder / "sound.wav").string(),
                    [&](Stream& out) { out.writeBuffer(mtv.Sound().data(), mtv.Sound().size()); });
    return 0;
}

int runMtv(const std::vector<std::string>& args) {
    // The first word picks the subcommand, and only the remaining words are parsed as its
    // arguments.
    if (!args.empty() && args[0] == "pack") return pack({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "unpack") return unpack({args.begin() + 1, args.end()});
    throw UsageError{"Use `tvx mtv pack ...` or `tvx mtv unpack IN.mtv DIR`"};
}

const Command::Registrar registrar{{
    "mtv",
    "make a tutorial lesson (.mtv) from its parts, or split one",
    "Usage: tvx mtv pack --screen S.boa --mouse M.boa --track T.bin --description TEXTFILE\n"
    "                    --scale Z [--sound S.wav] OUT.mtv\n"
    "       tvx mtv unpack IN.mtv DIR\n\n"
    "A lesson holds a description, the recorded screen (S.boa), an animation drawn over it at\n"
    "the mouse's place (M.boa), the mouse track (T.bin: 4-byte records x, y as little-endian\n"
    "16-bit numbers, one for each picture the player draws), the scale Z (1-255) and an\n"
    "optional sound. `pack` checks the parts and writes OUT.mtv; `unpack` writes screen.boa,\n"
    "mouse.boa, track.bin, description.txt and, when there is one, sound.wav into DIR (made if\n"
    "missing); `tvx info IN.mtv` shows the scale.\n",
    runMtv,
}};

} // namespace

} // namespace tvx::cli
