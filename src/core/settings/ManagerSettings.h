#pragma once

#include "core/settings/AutoSaveSettings.h"
#include "core/settings/SettingsStore.h"

#include <cstdint>

namespace tvx {

// The files manager's settings: the shared auto-save values and its window's place. Left and Top
// are the window's frame position, Width and Height the size of its client area (what a toolkit
// window's move/resize take), so 655 x 457 is the designed size.
struct ManagerSettings {
    AutoSaveSettings AutoSave;
    std::int32_t ManagerProLeft = 222;
    std::int32_t ManagerProTop = 153;
    std::int32_t ManagerProWidth = 655;
    std::int32_t ManagerProHeight = 457;
    bool ManagerProFull = false;

    bool AutoSaveDirsFailed = false;

    // The start-up read: the defaults, then PhotoPath, VideoPath, AudioPath, AutoSavePriod,
    // AutoSaveNumber, ManagerProLeft, ManagerProTop, ManagerProWidth, ManagerProHeight and
    // ManagerProFull under SettingsReader's rules, then the directories resolved against tempDir
    // (setting AutoSaveDirsFailed). No clean-up runs at start.
    static ManagerSettings StartUpRead(const SettingsStore& store, const std::string& tempDir);

    // At exit: ManagerProLeft, ManagerProTop, ManagerProWidth, ManagerProHeight, ManagerProFull.
    bool WriteExit(SettingsStore& store) const;
    // After the options dialog: PhotoPath, VideoPath, AudioPath, AutoSaveNumber, AutoSavePriod.
    bool WriteOptions(SettingsStore& store) const;
};

} // namespace tvx
