#include "core/formats/WindowLayout.h"

#include "core/io/BoundedReader.h"
#include "core/Error.h"
#include "core/Overloaded.h"
#include "core/io/Stream.h"

namespace tvx {

namespace {

using L = WindowLayout;

} // namespace

const std::vector<WindowLayout::Field>& WindowLayout::Fields() {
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
    return centred == 0 || (field.name != "left" && field.name != "top");
}

WindowLayout WindowLayout::Read(Stream& stream) {
    WindowLayout layout;
    BoundedReader reader(stream, "Invalid data.");
    for (const Field& field : Fields()) {
        if (!layout.holds(field)) continue;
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
    std::string record;
    auto put = [&record](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            record.push_back(char(value >> (8 * i)));
    };
    for (const Field& field : Fields()) {
        if (!holds(field)) continue;
        std::visit(Overloaded{
                       [&](std::uint8_t L::*m) { put(this->*m, 1); },
                       [&](std::uint16_t L::*m) { put(this->*m, 2); },
                       [&](std::uint32_t L::*m) { put(this->*m, 4); },
                       [&](std::string L::*m) {
                           const std::string& text = this->*m;
                           if (text.size() > 255)
                               throw Error("The " + std::string(field.name) +
                                           " may have at most 255 characters");
                           put(std::uint32_t(text.size()), 1);
                           record += text;
                       },
                   },
                   field.member);
    }
    stream.writeBuffer(record.data(), record.size());
}

} // namespace tvx
