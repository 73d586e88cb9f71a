/*
 * Registers the convert-wave command, which loads a wave file, converts it to one of the numbered
 * standard PCM formats and writes the result to the output path. A file already in the chosen
 * format skips conversion and is saved as loaded. The usage text is built once, when the static
 * registrar is constructed, and lists each format number with its description.
 */
#include "Args.h"
#include "Command.h"
#include "core/Error.h"
#include "core/formats/TWave.h"
#include "core/io/AtomicFile.h"

namespace tvx::cli {

namespace {

int runConvertWave(const std::vector<std::string>& args) {
    Args parsed(args, {"--format"});
    if (parsed.positionals().size() != 2)
        throw UsageError{"Name the input and the output .wav file"};
    if (!parsed.value("--format")) throw UsageError{"--format N is required"};
    // The 1-20 range is checked before the input is opened, so a bad number fails without reading
    // any file.
    const int number = int(parseInteger(*parsed.value("--format"), 1, 20, "The format"));

    TWave wave;
    wave.LoadFromFile(parsed.positionals()[0]);
    // As the files manager does: a file already in the chosen format is copied untouched.
    if (wave.StandardFormat() != number && !wave.ConvertTo(number))
        throw Error("Could not convert audio format.");
    // The output is written by SaveToStream into the stream that ReplaceFile hands to the
    // callback.
    ReplaceFile(parsed.positionals()[1], [&](Stream& out) { wave.SaveToStream(out); });
    return 0;
}

std::string usage() {
    std::string text = "Usage: tvx convert-wave IN.wav OUT.wav --format N\n\n"
                       "Writes IN.wav converted to the standard PCM format N (the rate with a high "
                       "quality\nresampler, channels by averaging or copying, 8 or 16 bits). IN.wav "
                       "holds PCM samples,\nplain or in the extensible format. A file already in "
                       "format N is copied byte for byte.\nThe formats:\n";
    // Numbers below 10 get three leading spaces and the rest two, so "   9  " and "  10  " line up
    // in one column.
    for (int n = 1; n <= StandardFormatCount; ++n)
        text += (n < 10 ? "   " : "  ") + std::to_string(n) + "  " +
                WaveFormatText(StandardWaveFormat(n)) + "\n";
    return text;
}

const Command::Registrar registrar{{
    "convert-wave",
    "convert a wave file to one of the twenty standard PCM formats",
    usage(),
    runConvertWave,
}};

} // namespace

} // namespace tvx::cli
