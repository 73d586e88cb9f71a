/*
 * Describes .mtv files for tvx info. It prints the header fields first. For the screen and then
 * the mouse animation, it adds the byte length and the width, height, interval and frames lines
 * from describeBoaData, each key prefixed with the animation's name. It ends with the track's size
 * and point count and, when present, the sound's size.
 */
#include "BoaInfo.h"
#include "InfoFormat.h"

#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/formats/TutorialFile.h"

namespace tvx::cli {

namespace {

void addAnimation(InfoLines& lines, const std::string& name, TPartStream& part) {
    // The length line is added before parsing, but a parse failure throws, so the whole
    // description fails, with the animation named in the message.
    lines.emplace_back(name + "_length", std::to_string(part.size()));
    InfoLines boa;
    try {
        boa = describeBoaData(part);
    } catch (const Error& e) {
        throw Error("The " + name + " animation: " + e.what());
    }
    for (auto& [key, value] : boa)
        if (key == "width" || key == "height" || key == "interval" || key == "frames")
            lines.emplace_back(name + "_" + key, value);
}

InfoLines describeMtv(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    TutorialFile mtv(file);
    InfoLines lines{
        {"format", "MTV"},
        {"sound", mtv.HasSound() ? "1" : "0"},
        {"scale", std::to_string(mtv.Scale())},
        {"description", mtv.Description()},
    };
    addAnimation(lines, "screen", mtv.Screen());
    addAnimation(lines, "mouse", mtv.Mouse());
    lines.emplace_back("track_length", std::to_string(mtv.Track().size()));
    // Each point is 4 bytes, so 1000 bytes give 250 points; any remainder is dropped by the
    // integer division.
    lines.emplace_back("track_points", std::to_string(mtv.Track().size() / 4));
    if (mtv.HasSound()) lines.emplace_back("sound_length", std::to_string(mtv.Sound().size()));
    return lines;
}

const InfoFormat::Registrar registrar{{".mtv", describeMtv}};

} // namespace

} // namespace tvx::cli
