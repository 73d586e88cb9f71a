#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tvx {

class Stream;

// The tutorial player's window layout record, carried as the data appended to the player's
// program file. Flags are bytes where 0 means no; colours are 32-bit platform colour values (a
// high byte of 0xFF selects a system colour by the index in the low byte); positions and sizes
// are pixels, texts 8-bit characters of at most 255. When centred is not 0 the record has no left
// and top.
struct WindowLayout {
    std::uint8_t centred = 1;
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t minWidth = 0; // 0: no limit, as for the other three
    std::uint16_t minHeight = 0;
    std::uint16_t maxWidth = 0;
    std::uint16_t maxHeight = 0;
    std::uint8_t sizeable = 0;
    std::uint32_t colour = 0;
    std::string caption;
    std::uint16_t pictureLeft = 0;
    std::uint16_t pictureTop = 0;
    std::uint16_t pictureWidth = 0;
    std::uint16_t pictureHeight = 0;
    std::uint8_t pictureAnchorLeft = 0;
    std::uint8_t pictureAnchorTop = 0;
    std::uint8_t pictureAnchorRight = 0;
    std::uint8_t pictureAnchorBottom = 0;
    std::uint32_t pictureColour = 0;
    std::uint8_t arrangement = 0; // 0: mouse track; 1: mouse left, screen right; 2: the reverse
    std::uint16_t descriptionLeft = 0;
    std::uint16_t descriptionTop = 0;
    std::uint16_t descriptionWidth = 0;
    std::uint16_t descriptionHeight = 0;
    std::uint8_t descriptionAnchorLeft = 0;
    std::uint8_t descriptionAnchorTop = 0;
    std::uint8_t descriptionAnchorRight = 0;
    std::uint8_t descriptionAnchorBottom = 0;
    std::uint32_t descriptionColour = 0;
    std::uint8_t description3D = 0;
    std::uint8_t descriptionBorder = 0;
    std::uint8_t horizontalScrollBar = 0;
    std::uint8_t verticalScrollBar = 0;
    std::uint8_t descriptionVisible = 0;
    std::string fontName;
    std::uint16_t fontSize = 0;
    std::uint8_t fontStyle = 0; // bit 0 bold, bit 1 italic
    std::uint32_t fontColour = 0;
    std::uint8_t wordWrap = 0;
    std::uint8_t rightToLeft = 0;

    bool operator==(const WindowLayout&) const = default;

    // One field of the record, in record order. A text field stands for its length byte and
    // its characters (fields 12 and 13, 38 and 39).
    struct Field {
        std::string_view name;
        std::variant<std::uint8_t WindowLayout::*, std::uint16_t WindowLayout::*,
                     std::uint32_t WindowLayout::*, std::string WindowLayout::*>
            member;
        bool isColour = false;
    };
    static const std::vector<Field>& Fields();
    // Whether the record holds this field: left and top are left out of a centred window's.
    bool holds(const Field& field) const;

    // Reads the fields in record order, each with one read of its size. Throws Error "Invalid
    // data." when the stream ends first.
    static WindowLayout Read(Stream& stream);
    // Throws Error when a text is longer than 255 characters, or the stream's error.
    void Write(Stream& stream) const;
};

} // namespace tvx
