#pragma once

#include "core/formats/TPartStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvx {

class BoundedReader;

// One place of the mouse animation over time, in the screen animation's pixels: one record of
// the mouse track. Only read here: a track is written by whatever recorded it and copied whole.
struct MousePoint {
    static constexpr std::size_t Size = 4;

    std::uint16_t x = 0;
    std::uint16_t y = 0;
    bool operator==(const MousePoint&) const = default;

    static MousePoint read(BoundedReader& in);
};

// What a tutorial file is made of, for writing one.
struct TutorialContent {
    std::uint8_t scale = 1;
    std::string description;  // 8-bit characters, at most 65535
    Stream* screen = nullptr; // BOA data: the recorded screen area
    Stream* mouse = nullptr;  // BOA data: drawn over the screen at the mouse's place
    Stream* track = nullptr;  // MousePoint records {x:u16, y:u16}
    Stream* sound = nullptr;  // a whole RIFF wave file, or none
};

// A tutorial file (".mtv"): "MTV1", sound flag:u8, scale Z:u8, description length D:u16, D
// characters, then the parts screen animation, mouse animation, mouse track and (when the sound
// flag is not 0) sound, each as length:i64 followed by that many bytes. Little-endian throughout.
//
// Reading takes the headers and leaves the three first parts in the file: they are read through
// part streams over the caller's source, which must stay open while the lesson is used. The
// sound is copied into memory. Bytes after the last part are never read. Without sound the mouse
// track is the last part, and a track that claims more bytes than the file holds is read as far
// as the file goes.
class TutorialFile {
public:
    static constexpr char Magic[4] = {'M', 'T', 'V', '1'};
    static constexpr std::size_t MaxDescriptionLength = 0xFFFF;

    // Reads from the source's current position. Throws Error "Invalid file." when the magic is
    // wrong or a part (but the mouse track of a file without sound) does not fit in the source.
    explicit TutorialFile(Stream& source);

    std::uint8_t SoundFlag() const { return m_soundFlag; }
    bool HasSound() const { return m_soundFlag != 0; }
    std::uint8_t Scale() const { return m_scale; }
    const std::string& Description() const { return m_description; }

    TPartStream& Screen() { return *m_screen; }
    TPartStream& Mouse() { return *m_mouse; }
    TPartStream& Track() { return *m_track; }
    const std::vector<std::uint8_t>& Sound() const { return m_sound; }

    // The whole mouse track; a partial record at its end is dropped.
    std::vector<MousePoint> ReadTrack();

    // Writes a tutorial file; each part stream is copied from its current position to its end.
    // Throws Error when the description is too long, or the streams' errors.
    static void Write(Stream& out, const TutorialContent& content);

private:
    std::uint8_t m_soundFlag = 0;
    std::uint8_t m_scale = 0;
    std::string m_description;
    std::unique_ptr<TPartStream> m_screen;
    std::unique_ptr<TPartStream> m_mouse;
    std::unique_ptr<TPartStream> m_track;
    std::vector<std::uint8_t> m_sound;
};

} // namespace tvx
