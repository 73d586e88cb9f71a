/*
 * Reads and writes the window layout record by walking one shared field table, so the table's
 * order is the record's byte order in both directions. Each entry pairs a name with a pointer to a
 * member, and a visit on the pointer's type decides the bytes: one, two or four, or a length byte
 * and that many characters for a text. Read and Write both ask holds() for each field, so a
 * centred layout skips left and top on either side alike.
 */
#include "core/formats/WindowLayout.h"

#include "core/Error.h"
#include "core/Overloaded.h"
#include "core/io/BoundedReader.h"
#include "core/io/FieldWriter.h"
#include "core/io/Stream.h"

namespace tvx {

namespace {

using L = WindowLayout;

} // namespace

const std::vector<WindowLayout::Field>& WindowLayout::Fields() {
    // Built once on first call and shared by the binary and text forms. An entry's position is its
    // position in the record, so moving, adding or removing one changes the file format. The third
    // value marks the colours, which the text form prints in hex.
    static const std::vector<Field> fields{
        {"centred", &L::centred},
        {"left", &L::left},
        {"top", &L::top},
        {"width", &L::width},
        {"height", &L::height},
        {"minWidth", &L::minWidth},
        {"minHeight", &L::minHeight},
        {"maxWidth", &L::maxWidth},
        {"maxHeight", &L::maxHeight},
        {"sizeable", &L::sizeable},
        {"colour", &L::colour, true},
        {"caption", &L::caption},
        {"pictureLeft", &L::pictureLeft},
        {"pictureTop", &L::pictureTop},
        {"pictureWidth", &L::pictureWidth},
        {"pictureHeight", &L::pictureHeight},
        {"pictureAnchorLeft", &L::pictureAnchorLeft},
        {"pictureAnchorTop", &L::pictureAnchorTop},
        {"pictureAnchorRight", &L::pictureAnchorRight},
        {"pictureAnchorBottom", &L::pictureAnchorBottom},
        {"pictureColour", &L::pictureColour, true},
        {"arrangement", &L::arrangement},
        {"descriptionLeft", &L::descriptionLeft},
        {"descriptionTop", &L::descriptionTop},
        {"descriptionWidth", &L::descriptionWidth},
        {"descriptionHeight", &L::descriptionHeight},
        {"descriptionAnchorLeft", &L::descriptionAnchorLeft},
        {"descriptionAnchorTop", &L::descriptionAnchorTop},
        {"descriptionAnchorRight", &L::descriptionAnchorRight},
        {"descriptionAnchorBottom", &L::descriptionAnchorBottom},
        {"descriptionColour", &L::descriptionColour, true},
        {"description3D", &L::description3D},
        {"descriptionBorder", &L::descriptionBorder},
        {"horizontalScrollBar", &L::horizontalScrollBar},
        {"verticalScrollBar", &L::verticalScrollBar},
        {"descriptionVisible", &L::descriptionVisible},
        {"fontName", &L::fontName},
        {"fontSize", &L::fontSize},
        {"fontStyle", &L::fontStyle},
        {"fontColour", &L::fontColour, true},
        {"wordWrap", &L::wordWrap},
        {"rightToLeft", &L::rightToLeft},
    };
    return fields;
}

bool WindowLayout::holds(const Field& field) const {
    // Centred is first in the table, so Read has already set it when left and top are reached.
    // Example: centred 1 skips both; centred 0 keeps all 42 entries.
    return centred == 0 || (field.name != "left" && field.name != "top");
}

WindowLayout WindowLayout::Read(Stream& stream) {
    WindowLayout layout;
    BoundedReader reader(stream, "Invalid data.");
    for (const Field& field : Fields()) {
        if (!layout.holds(field)) continue;
        // A text is a length byte followed by that many characters, so it holds 0 to 255
        // characters.
        std::visit(Overloaded{
                       [&](std::uint8_t L::*m) { layout.*m = reader.u8(); },
                       [&](std::uint16_t L::*m) { layout.*m = reader.u16(); },
                       [&](std::uint32_t L::*m) { layout.*m = reader.u32(); },
                       [&](std::string L::*m) { layout.*m = reader.text(reader.u8()); },
                   },
                   field.member);
    }
    return layout;
}

void WindowLayout::Write(Stream& stream) const {
    FieldWriter out(stream);
    for (const Field& field : Fields()) {
        if (!holds(field)) continue;
        std::visit(Overloaded{
                       [&](std::uint8_t L::*m) { out.u8(this->*m); },
                       [&](std::uint16_t L::*m) { out.u16(this->*m); },
                       [&](std::uint32_t L::*m) { out.u32(this->*m); },
                       [&](std::string L::*m) {
                           const std::string& text = this->*m;
                           if (text.size() > 255)
                               throw Error("The " + std::string(field.name) +
                                           " may have at most 255 characters");
                           // The cast is exact only because of the check above; a 256-character
                           // text would otherwise write a length of 0.
                           out.u8(std::uint8_t(text.size()));
                           out.text(text);
                       },
                   },
                   field.member);
    }
    // The record goes to the stream in one write, and only once every field has been checked.
    out.flush();
}

} // namespace tvx
