#include "core/formats/TutorialFile.h"

#include "core/io/BoundedReader.h"
#include "core/Error.h"
#include "core/io/LittleEndian.h"

#include <cstring>

namespace tvx {

namespace {

constexpr const char* InvalidFile = "Invalid file.";

// A part's length, then a part stream over it; the reader moves past the part.
std::unique_ptr<TPartStream> nextPart(Stream& source, BoundedReader& reader) {
    const std::int64_t length = reader.i64();
    if (length < 0 || !reader.has(std::uint64_t(length))) reader.fail();
    auto part = std::make_unique<TPartStream>(source, reader.position(), length);
    reader.skip(length);
    return part;
}

void writeLength(Stream& out, std::int64_t length) {
    std::uint8_t bytes[8];
    le::put64(bytes, std::uint64_t(length));
    out.writeBuffer(bytes, sizeof bytes);
}

void writePart(Stream& out, Stream& part) {
    const std::int64_t length = part.size() - part.position();
    writeLength(out, length);
    if (length > 0) out.copyFrom(part, length);
}

} // namespace

TutorialFile::TutorialFile(Stream& source) {
    BoundedReader reader(source, InvalidFile);
    char magic[4];
    reader.bytes(magic, 4);
    if (std::memcmp(magic, Magic, 4) != 0) reader.fail();
    m_soundFlag = reader.u8();
    m_scale = reader.u8();
    m_description = reader.text(reader.u16());
    m_screen = nextPart(source, reader);
    m_mouse = nextPart(source, reader);
    m_track = nextPart(source, reader);
    if (m_soundFlag != 0) {
        const std::int64_t length = reader.i64();
        // The length is checked against what the file holds before any memory is taken.
        if (length < 0 || !reader.has(std::uint64_t(length))) reader.fail();
        m_sound.resize(std::size_t(length));
        reader.bytes(m_sound.data(), m_sound.size());
    }
}

std::vector<MousePoint> TutorialFile::ReadTrack() {
    std::vector<MousePoint> points(std::size_t(m_track->size() / 4));
    m_track->setPosition(0);
    std::vector<std::uint8_t> bytes(points.size() * 4);
    if (m_track->readSome(bytes.data(), bytes.size()) != bytes.size()) throw Error(InvalidFile);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {le::u16(&bytes[i * 4]), le::u16(&bytes[i * 4 + 2])};
    return points;
}

void TutorialFile::Write(Stream& out, const TutorialContent& content) {
    if (content.description.size() > MaxDescriptionLength)
        throw Error("The description may have at most 65535 characters");
    if (!content.screen || !content.mouse || !content.track)
        throw Error("A tutorial needs a screen animation, a mouse animation and a mouse track");
    std::uint8_t head[8];
    std::memcpy(head, Magic, 4);
    head[4] = content.sound ? 1 : 0;
    head[5] = content.scale;
    le::put16(head + 6, std::uint16_t(content.description.size()));
    out.writeBuffer(head, sizeof head);
    out.writeBuffer(content.description.data(), content.description.size());
    writePart(out, *content.screen);
    writePart(out, *content.mouse);
    writePart(out, *content.track);
    if (content.sound) writePart(out, *content.sound);
}

} // namespace tvx
