#include "core/formats/TutorialFile.h"

#include "core/Error.h"
#include "core/io/BoundedReader.h"
#include "core/io/FieldWriter.h"

#include <algorithm>
#include <cstring>

namespace tvx {

namespace {

constexpr const char* InvalidFile = "Invalid file.";

// The fixed fields in front of the description.
struct TutorialHeader {
    char magic[4] = {TutorialFile::Magic[0], TutorialFile::Magic[1], TutorialFile::Magic[2],
                     TutorialFile::Magic[3]};
    std::uint8_t soundFlag = 0;
    std::uint8_t scale = 0;
    std::uint16_t descriptionLength = 0;

    static TutorialHeader read(BoundedReader& in) {
        TutorialHeader header;
        in.bytes(header.magic, 4);
        header.soundFlag = in.u8();
        header.scale = in.u8();
        header.descriptionLength = in.u16();
        return header;
    }
    void write(FieldWriter& out) const {
        out.bytes(magic, 4);
        out.u8(soundFlag);
        out.u8(scale);
        out.u16(descriptionLength);
    }
};

// A part's length, then a part stream over it; the reader moves past the part. A part that is
// the last of the file may be cut to what the file holds.
enum class PartEnd { Whole, MayBeCut };

std::unique_ptr<TPartStream> nextPart(Stream& source, BoundedReader& reader,
                                      PartEnd end = PartEnd::Whole) {
    std::int64_t length = reader.i64();
    if (end == PartEnd::MayBeCut) length = std::clamp<std::int64_t>(length, 0, reader.remaining());
    if (length < 0 || !reader.has(std::uint64_t(length))) reader.fail();
    auto part = std::make_unique<TPartStream>(source, reader.position(), length);
    reader.skip(length);
    return part;
}

// A part's length, then the part copied from its stream's position to its end.
void writePart(FieldWriter& fields, Stream& out, Stream& part) {
    const std::int64_t length = part.size() - part.position();
    fields.i64(length);
    fields.flush();
    if (length > 0) out.copyFrom(part, length);
}

} // namespace

TutorialFile::TutorialFile(Stream& source) {
    BoundedReader reader(source, InvalidFile);
    const TutorialHeader header = TutorialHeader::read(reader);
    if (std::memcmp(header.magic, Magic, 4) != 0) reader.fail();
    m_soundFlag = header.soundFlag;
    m_scale = header.scale;
    m_description = reader.text(header.descriptionLength);
    m_screen = nextPart(source, reader);
    m_mouse = nextPart(source, reader);
    // Without sound the mouse track is the last part, read as far as the file goes: the player
    // reads a track that claims more bytes than there are up to the end of the file.
    m_track = nextPart(source, reader, m_soundFlag != 0 ? PartEnd::Whole : PartEnd::MayBeCut);
    if (m_soundFlag != 0) {
        const std::int64_t length = reader.i64();
        // The length is checked against what the file holds before any memory is taken.
        if (length < 0 || !reader.has(std::uint64_t(length))) reader.fail();
        m_sound.resize(std::size_t(length));
        reader.bytes(m_sound.data(), m_sound.size());
    }
}

MousePoint MousePoint::read(BoundedReader& in) {
    MousePoint point;
    point.x = in.u16();
    point.y = in.u16();
    return point;
}

std::vector<MousePoint> TutorialFile::ReadTrack() {
    m_track->setPosition(0);
    BoundedReader reader(*m_track, InvalidFile, BoundedReader::Bound::StreamSize,
                         BoundedReader::ReadAhead::Blocks);
    std::vector<MousePoint> points(std::size_t(reader.remaining()) / MousePoint::Size);
    for (MousePoint& point : points)
        point = MousePoint::read(reader);
    return points;
}

void TutorialFile::Write(Stream& out, const TutorialContent& content) {
    if (content.description.size() > MaxDescriptionLength)
        throw Error("The description may have at most 65535 characters");
    if (!content.screen || !content.mouse || !content.track)
        throw Error("A tutorial needs a screen animation, a mouse animation and a mouse track");
    FieldWriter fields(out);
    TutorialHeader header;
    header.soundFlag = content.sound ? 1 : 0;
    header.scale = content.scale;
    header.descriptionLength = std::uint16_t(content.description.size());
    header.write(fields);
    fields.text(content.description);
    writePart(fields, out, *content.screen);
    writePart(fields, out, *content.mouse);
    writePart(fields, out, *content.track);
    if (content.sound) writePart(fields, out, *content.sound);
}

} // namespace tvx
