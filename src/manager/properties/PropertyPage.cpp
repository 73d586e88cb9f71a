/*
 * Builds the property page by reading the selected files themselves: a bitmap, a BOA header and
 * its frames, a wave header, or the lengths of several files. DescribeSelection picks the panel,
 * sizes the rows to PanelRowCount and writes the name and type rows. It then runs one describe
 * helper inside a try, so rows written before a throw stay and the exception text becomes the
 * page's error. The row builders are public, so the same texts can be formed from values alone.
 */
#include "manager/properties/PropertyPage.h"

#include "core/formats/TBOA.h"
#include "core/image/BmpReader.h"
#include "core/io/FileStream.h"
#include "core/text/DecimalText.h"
#include "core/text/PropertyText.h"
#include "manager/properties/PropFormSteps.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace tvx::manager {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// "<short> (<grouped> bytes)", the two sizes of every size line.
QString sizes(std::int64_t bytes, char decimalSeparator) {
    // Steps 60 and 61 are recorded just before each formatter runs, so the last recorded step
    // tells which of the two was reached.
    RecordStep(PropFormStep::ShortSize);
    const QString shortSize = text(ShortSize(bytes, decimalSeparator));
    RecordStep(PropFormStep::GroupedSize);
    return QStringLiteral("%1 (%2 bytes)").arg(shortSize, text(GroupedSize(bytes)));
}

// The file's length, taken by opening it for reading, as every size of the window is.
std::int64_t fileLength(const QString& path) {
    // The stream is opened only to read its size and is closed when it leaves scope.
    FileStream file(LocalPath(path), FileStream::Mode::OpenRead);
    return file.size();
}

// The rows of a panel for one file: name, fixed type, size, then the measures of its kind, each
// set as soon as it is known.
void describePhoto(PropertyPage& page, const QString& path, char decimalSeparator) {
    // The size row is written before the bitmap loads, so a damaged picture still leaves rows 0 to
    // 2 filled.
    page.rows[2] = SizeLine(fileLength(path), decimalSeparator);
    const Bitmap picture = loadBmp(LocalPath(path));
    page.rows[3] = QStringLiteral("Width: %1 pixels").arg(picture.width());
    page.rows[4] = QStringLiteral("Height: %1 pixels").arg(picture.height());
}

void describeVideo(PropertyPage& page, const QString& path, char decimalSeparator) {
    FileStream file(LocalPath(path), FileStream::Mode::OpenRead);
    page.rows[2] = SizeLine(file.size(), decimalSeparator);
    TBOA boa;
    boa.SetStream(&file);
    boa.OpenRead();
    VideoFacts video{boa.Width(), boa.Height(), boa.Interval(), 0};
    // The header's rows first: counting the frames reads the whole animation, and damage in it
    // leaves what the header told.
    std::vector<QString> rows = VideoMeasureRows(video);
    // Rows 3 to 5 get Width, Height and Frame Rate from the header alone; frames is still 0, so
    // Number of Frames and Duration wait for the second pass.
    std::copy(rows.begin(), rows.begin() + 3, page.rows.begin() + 3);
    video.frames = boa.CountFrames();
    boa.CloseRead();
    rows = VideoMeasureRows(video);
    // The second pass rewrites rows 3 to 7 with the counted frames, which fills Number of Frames
    // and Duration.
    std::copy(rows.begin(), rows.end(), page.rows.begin() + 3);
}

void describeSound(PropertyPage& page, const QString& path, char decimalSeparator) {
    FileStream file(LocalPath(path), FileStream::Mode::OpenRead);
    page.rows[2] = SizeLine(file.size(), decimalSeparator);
    // The header alone: the samples are not needed, however long the sound.
    const TWaveHeader wave = TWave::ReadHeader(file);
    const std::vector<QString> rows = SoundMeasureRows(wave, decimalSeparator);
    // The six sound rows land in rows 3 to 8 of the nine-row WAV panel.
    std::copy(rows.begin(), rows.end(), page.rows.begin() + 3);
}

void describeFiles(PropertyPage& page, const FileSelection& selection, char decimalSeparator) {
    // The count and type rows are written before any file is opened, so they remain if a length
    // cannot be read. The total row appears only after every length was added.
    page.rows[0] = QStringLiteral("%1 files selected").arg(selection.names.size());
    page.rows[1] = FilesTypeLine(selection.kind);
    std::int64_t total = 0;
    for (qsizetype i = 0; i < selection.names.size(); ++i)
        total += fileLength(selection.path(i));
    page.rows[2] = TotalSizeLine(total, decimalSeparator);
}

} // namespace

int PanelRowCount(PropertyPanel panel) {
    switch (panel) {
    case PropertyPanel::BMP:
        return 5;
    case PropertyPanel::BOAP:
        return 8;
    case PropertyPanel::WAV:
        return 9;
    case PropertyPanel::Multi:
        return 3;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

PropertyPage DescribeSelection(const FileSelection& selection, char decimalSeparator) {
    PropertyPage page;
    // Zero names and two or more both take the Multi panel. Zero names returns three empty rows
    // and no error.
    if (selection.names.size() != 1) {
        page.panel = PropertyPanel::Multi;
        page.rows.resize(std::size_t(PanelRowCount(page.panel)));
        if (selection.names.isEmpty()) return page;
        try {
            describeFiles(page, selection, decimalSeparator);
        } catch (const std::exception& e) {
            page.error = QString::fromLocal8Bit(e.what());
        }
        return page;
    }

    const QString path = selection.path(0);
    switch (selection.kind) {
    case FileKind::Photo:
        page.panel = PropertyPanel::BMP;
        break;
    case FileKind::Video:
        page.panel = PropertyPanel::BOAP;
        break;
    case FileKind::Sound:
        page.panel = PropertyPanel::WAV;
        break;
    }
    page.rows.resize(std::size_t(PanelRowCount(page.panel)));
    page.rows[0] = QStringLiteral("File Name: ") + QFileInfo(selection.names.at(0)).fileName();
    try {
        switch (selection.kind) {
        case FileKind::Photo:
            page.rows[1] = QStringLiteral("File Type: Bitmap Image");
            describePhoto(page, path, decimalSeparator);
            break;
        case FileKind::Video:
            page.rows[1] = QStringLiteral("File Type: Bitmaps Optimized Animation");
            describeVideo(page, path, decimalSeparator);
            break;
        case FileKind::Sound:
            page.rows[1] = QStringLiteral("File Type: Wave Sound");
            // A caption of the form, whatever the file holds.
            page.rows[4] = QStringLiteral("Audio Format: PCM");
            // rows[4] was set just above, so that fixed caption shows even when reading the header
            // throws. A successful read writes the same text there again.
            describeSound(page, path, decimalSeparator);
            break;
        }
    } catch (const std::exception& e) {
        page.error = QString::fromLocal8Bit(e.what());
    }
    return page;
}

QString SizeLine(std::int64_t bytes, char decimalSeparator) {
    return QStringLiteral("File Size: ") + sizes(bytes, decimalSeparator);
}

QString TotalSizeLine(std::int64_t bytes, char decimalSeparator) {
    return QStringLiteral("Total Size: ") + sizes(bytes, decimalSeparator);
}

std::vector<QString> VideoMeasureRows(const VideoFacts& video) {
    // A damaged header may give a negative interval; no video lasts less than nothing.
    const std::int64_t seconds =
        BoaDurationSeconds(video.frames, std::max<std::int32_t>(0, video.interval));
    // The interval is clamped only for the duration; the Frame Rate row shows it as read, negative
    // included.
    return {
        QStringLiteral("Width: %1 pixels").arg(video.width),
        QStringLiteral("Height: %1 pixels").arg(video.height),
        QStringLiteral("Frame Rate: %1 milliseconds").arg(video.interval),
        QStringLiteral("Number of Frames: %1").arg(video.frames),
        QStringLiteral("Duration: ") + text(DurationText(seconds)),
    };
}

std::vector<QString> SoundMeasureRows(const TWaveHeader& wave, char decimalSeparator) {
    const TWaveFormat& f = wave.format;
    // The header's own bytes a second decide the duration, as players of the file go by them.
    const std::int64_t seconds = WaveDurationMs(wave.dataSize, f.avgBytesPerSec) / 1000;
    // The seconds come from integer division, so 2999 milliseconds shows as 2. The sample rate is
    // divided to kHz before formatting with three decimals, so 44100 becomes 44.1. Any channel
    // count but 1 is labelled Stereo.
    return {
        QStringLiteral("Duration: ") + text(DurationText(seconds)),
        QStringLiteral("Audio Format: PCM"),
        QStringLiteral("Bit Rate: %1 kbps")
            .arg(WaveBitRateKbps(f.samplesPerSec, f.channels, f.bitsPerSample)),
        QStringLiteral("Audio Sample Size: %1 bit").arg(f.bitsPerSample),
        QStringLiteral("Audio sample Rate: ") +
            text(fixedDecimals(f.samplesPerSec / 1000.0, 3, decimalSeparator)) +
            QStringLiteral(" kHz"),
        QStringLiteral("Chansels: %1 (").arg(f.channels) +
            (f.channels == 1 ? QStringLiteral("Mono)") : QStringLiteral("Stereo)")),
    };
}

QString FilesTypeLine(FileKind kind) {
    switch (kind) {
    case FileKind::Photo:
        return QStringLiteral("Files Type: Bitmap Images");
    case FileKind::Video:
        return QStringLiteral("Files Type: Bitmaps Optimized Animations");
    case FileKind::Sound:
        return QStringLiteral("Files Type: Wave Sounds");
    }
    return {};
}

} // namespace tvx::manager
