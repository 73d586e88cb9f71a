/*
 * Keeps a fixed window of the latest step numbers, plus a table of the numbers the shared routines
 * record. Both live in function-local statics made on first use and kept until the process ends.
 */
#include "core/text/StepTrace.h"

#include <algorithm>

namespace tvx {

void StepTrace::RecordStep(std::int32_t step) {
    // Moves each step one place toward the front: [0,0,8,1,5] recording 7 becomes [0,8,1,5,7].
    std::shift_left(m_steps.begin(), m_steps.end(), 1);
    m_steps.back() = step;
}

std::string StepTrace::Text() const {
    std::string text;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        if (i) text += '+';
        text += std::to_string(m_steps[i]);
    }
    return text;
}

StepTrace& ProgramStepTrace() {
    static StepTrace trace;
    return trace;
}

namespace {
SharedRoutineSteps& sharedSteps() {
    static SharedRoutineSteps steps;
    return steps;
}
} // namespace

void SetSharedRoutineSteps(const SharedRoutineSteps& steps) {
    sharedSteps() = steps;
}

const SharedRoutineSteps& SharedSteps() {
    return sharedSteps();
}

} // namespace tvx
