/*
 * Checks StepTrace, a window over the last five recorded numbers, and the program-wide trace that
 * shared routines write to. The routines record into that trace only after SetSharedRoutineSteps
 * gives them numbers. The second test relies on this order: set the numbers, call a routine, read
 * the newest entry. It clears the numbers at the end so later tests start with none.
 */
#include "core/text/StepTrace.h"

#include "core/image/DrawCursor.h"
#include "core/image/ScaleImage.h"
#include "core/settings/DateFileName.h"
#include "core/settings/EnsureDirectory.h"
#include "core/settings/PurgeOldFiles.h"
#include "core/text/ShortcutText.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

// A fresh trace shows five zeros. Each new number pushes out the oldest, and values print as
// signed decimals joined by +, up to the largest int.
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
    // Reads the newest entry of the shared trace; each check below uses it to see what the call
    // before it recorded.
    const auto last = [] { return ProgramStepTrace().Steps().back(); };
    // Nothing until the program sets its numbers.
    RecordStep(77);
    DateFileName();
    EnsureDirectory("");
    EXPECT_EQ(last(), 77);

    // A program that numbers EnsureDirectory 10 and its clean-up 12, and no date names.
    SetSharedRoutineSteps({10, std::nullopt, std::nullopt, 12, std::nullopt, std::nullopt});
    DateFileName();
    ShortcutFromText("F5");
    Bitmap picture(4, 4);
    ScaleImage(picture, {1, 2}, Smoothing::On);
    EXPECT_EQ(last(), 77);
    PurgeOldFiles("", RetentionPeriod{});
    EXPECT_EQ(last(), 12);
    EnsureDirectory("");
    EXPECT_EQ(last(), 10);

    // One that numbers them all.
    SetSharedRoutineSteps({20, 21, 22, 23, 24, 25});
    DateFileName();
    EXPECT_EQ(last(), 21);
    ShortcutFromText("F5");
    EXPECT_EQ(last(), 22);
    PurgeOldFiles("", RetentionPeriod{});
    EXPECT_EQ(last(), 23);
    DrawCursor(picture, {0, 0}, CursorImage{}, CursorForm::Normal);
    EXPECT_EQ(last(), 24);
    ScaleImage(picture, {1, 2}, Smoothing::On);
    EXPECT_EQ(last(), 25);
    EnsureDirectory("");
    EXPECT_EQ(last(), 20);
    SetSharedRoutineSteps({});
}

} // namespace
