#pragma once

#include "core/formats/TWave.h"
#include "manager/FileSelection.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tvx::manager {

// What the properties window shows, worked out without a window: which of its four panels, and
// the text of each of that panel's rows, top to bottom.

enum class PropertyPanel { BMP, BOAP, WAV, Multi };

// Rows of each panel; the fixed rows ("File Type: ...") are among them.
int PanelRowCount(PropertyPanel panel);

struct PropertyPage {
    PropertyPanel panel = PropertyPanel::BMP;
    // One text a row; a row the reading did not reach is empty.
    std::vector<QString> rows;
    // Why the reading stopped short (a file that cannot be opened, damaged data); empty when
    // every row is filled.
    QString error;
};

// Reads the selected files and fills the page: one file gives the panel of the selection's kind,
// two or more the Multi panel. The rows are filled in the order the files are read, so an error
// leaves the rows before it filled and the rest empty. `decimalSeparator` is the user's.
// An empty selection gives an empty Multi page.
PropertyPage DescribeSelection(const FileSelection& selection, char decimalSeparator = '.');

// The measures of a video, from its header and its frame count.
struct VideoFacts {
    int width = 0;
    int height = 0;
    std::int32_t interval = 0; // milliseconds a frame
    std::int64_t frames = 0;
};

// "File Size: %s (%s bytes)" with the short and the grouped size.
QString SizeLine(std::int64_t bytes, char decimalSeparator = '.');
// "Total Size: %s (%s bytes)".
QString TotalSizeLine(std::int64_t bytes, char decimalSeparator = '.');
// "Width: ...", "Height: ...", "Frame Rate: ...", "Number of Frames: ...", "Duration: ...".
std::vector<QString> VideoMeasureRows(const VideoFacts& video);
// "Duration: ...", "Audio Format: PCM", "Bit Rate: ...", "Audio Sample Size: ...",
// "Audio sample Rate: ...", "Chansels: ...".
std::vector<QString> SoundMeasureRows(const TWaveHeader& wave, char decimalSeparator = '.');
// "Files Type: ..." of the kind.
QString FilesTypeLine(FileKind kind);

} // namespace tvx::manager
