#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tvx {

// The last five steps a program went through, oldest first, all 0 at start. Handlers and main
// routines record their own fixed number first thing, so that an unexpected-error report can tell
// where the program was.
class StepTrace {
public:
    static constexpr std::size_t Length = 5;

    // Drops the oldest step and appends this one.
    void RecordStep(std::int32_t step);
    const std::array<std::int32_t, Length>& Steps() const { return m_steps; }
    // The steps in decimal, oldest first, joined by "+": "0+0+8+1+5".
    std::string Text() const;

private:
    std::array<std::int32_t, Length> m_steps{};
};

// The running program's trace; it lives as long as the process and is never reset.
StepTrace& ProgramStepTrace();
inline void RecordStep(std::int32_t step) {
    ProgramStepTrace().RecordStep(step);
}

// The core routines the programs share record a step number that each program chose for itself
// (its table lives with the program); a routine the program does not number records nothing.
struct SharedRoutineSteps {
    std::optional<std::int32_t> ensureDirectory;
    std::optional<std::int32_t> dateFileName;
    std::optional<std::int32_t> shortcutFromText;
    std::optional<std::int32_t> purgeOldFiles;
    std::optional<std::int32_t> drawCursor;
    std::optional<std::int32_t> scaleImage;
};

// Each program calls this once at start with its own numbers; until then (and in programs that
// keep no trace, such as tvx) the shared routines record nothing.
void SetSharedRoutineSteps(const SharedRoutineSteps& steps);
const SharedRoutineSteps& SharedSteps();
inline void RecordSharedStep(const std::optional<std::int32_t>& step) {
    if (step) RecordStep(*step);
}

} // namespace tvx
