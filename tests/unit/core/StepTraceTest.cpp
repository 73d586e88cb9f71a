#include "core/text/StepTrace.h"

#include "core/settings/DateFileName.h"
#include "core/settings/EnsureDirectory.h"
#include "core/settings/PurgeOldFiles.h"
#include "core/text/ShortcutText.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

TEST(StepTrace, StepTraceKeepsTheLastFiveOldestFirst) {
    StepTrace trace;
    EXPECT_EQ(trace.Text(), "0+0+0+0+0");
    trace.RecordStep(8);
    trace.RecordStep(-1);
    EXPECT_EQ(trace.Text(), "0+0+0+8+-1");
    for (const int step : {1, 5, 9, 50, 51})
        trace.RecordStep(step);
    EXPECT_EQ(trace.Text(), "1+5+9+50+51");
    trace.RecordStep(2147483647);
    EXPECT_EQ(trace.Text(), "5+9+50+51+2147483647");
}

TEST(StepTrace, SharedRoutinesRecordTheRunningProgramsNumbers) {
    const auto last = [] { return ProgramStepTrace().Steps().back(); };
    // The files manager numbers EnsureDirectory 0 and its clean-up 2, and no date names.
    SetSharedRoutineSteps(ManagerRoutineSteps);
    RecordStep(77);
    DateFileName();
    ShortcutFromText("F5");
    EXPECT_EQ(last(), 77);
    PurgeOldFiles("", RetentionPeriod{});
    EXPECT_EQ(last(), 2);
    EnsureDirectory("");
    EXPECT_EQ(last(), 0);

    SetSharedRoutineSteps(TarvexRoutineSteps);
    DateFileName();
    EXPECT_EQ(last(), 1);
    ShortcutFromText("F5");
    EXPECT_EQ(last(), 4);
    PurgeOldFiles("", RetentionPeriod{});
    EXPECT_EQ(last(), 5);
    EnsureDirectory("");
    EXPECT_EQ(last(), 0);
}

} // namespace
