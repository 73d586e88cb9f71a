/*
 * The labels of the help window's topics: 16 entries in two columns of eight, rows 24 pixels apart
 * from top 128, the five option topics indented to left 192 with width 153. Each tag from 0 to 15
 * occurs exactly once, so each topic plays its own lesson.
 */
#pragma once

#include <array>

namespace tvx {

// One topic of the help window: its label, where the label stands, and the lesson it plays
// ("cap" + tag + ".mtv").
struct HelpTopic {
    const char* name;
    const char* caption;
    int left;
    int top;
    int width;
    int tag;
};

// The one height shared by every topic label.
inline constexpr int HelpTopicHeight = 13;

// Listed in display order, left column first; the tags follow no order.
inline constexpr std::array<HelpTopic, 16> HelpTopics{{
    {"Label1", "Moving Camera", 8, 128, 161, 15},
    {"Label2", "Changing Camera Target", 8, 152, 161, 5},
    {"Label3", "Changing Target Scale", 8, 176, 161, 4},
    {"Label4", "Changing Camera Mode", 8, 200, 161, 1},
    {"Label5", "Capturing a Photo", 8, 224, 161, 0},
    {"Label6", "Recording a Video", 8, 248, 161, 14},
    {"Label7", "Save", 8, 272, 161, 2},
    {"Label8", "Copy to Clipboard", 8, 296, 161, 3},
    {"Label9", "Hiding Camera", 184, 128, 161, 8},
    {"Label10", "Options Dialog Box", 184, 152, 161, 6},
    {"Label11", "Program Options", 192, 176, 153, 9},
    {"Label12", "Photo Options", 192, 200, 153, 10},
    {"Label13", "Video Options", 192, 224, 153, 11},
    {"Label14", "Audio Options", 192, 248, 153, 12},
    {"Label15", "Auto Save Options", 192, 272, 153, 13},
    {"Label16", "Files Manager", 184, 296, 161, 7},
}};

} // namespace tvx
