/*
 * Reads and writes the files manager's settings through SettingsStore. The start-up read fills the
 * defaults from the stored key, then resolves the auto-save directories. Each of the two writes
 * stores only its own values: the window place at exit, and the auto-save values after the options
 * dialog.
 */
#include "core/settings/ManagerSettings.h"

#include "core/settings/SettingsReader.h"
#include "core/settings/SettingsWriter.h"

namespace tvx {

ManagerSettings ManagerSettings::StartUpRead(const SettingsStore& store,
                                             const std::string& tempDir) {
    ManagerSettings s;
    const auto key = store.readKey();
    // key must outlive r, because r is given the address of the value inside it.
    SettingsReader r(key ? &*key : nullptr);
    r.text("PhotoPath", s.AutoSave.PhotoPath);
    r.text("VideoPath", s.AutoSave.VideoPath);
    r.text("AudioPath", s.AutoSave.AudioPath);
    r.number("AutoSavePriod", s.AutoSave.AutoSavePriod);
    r.number("AutoSaveNumber", s.AutoSave.AutoSaveNumber);
    r.number("ManagerProLeft", s.ManagerProLeft);
    r.number("ManagerProTop", s.ManagerProTop);
    r.number("ManagerProWidth", s.ManagerProWidth);
    r.number("ManagerProHeight", s.ManagerProHeight);
    r.flag("ManagerProFull", s.ManagerProFull);
    // Runs after every value is read, so the stored paths are what is checked. A failure is only
    // recorded, not thrown.
    s.AutoSaveDirsFailed = !s.AutoSave.resolveDirectories(tempDir);
    return s;
}

bool ManagerSettings::WriteExit(SettingsStore& store) const {
    // The lambda reads this object's fields when writeKey calls it; writeKey's result is returned
    // unchanged.
    return store.writeKey([this](RegistryKey& key) {
        SettingsWriter w(key);
        w.number("ManagerProLeft", ManagerProLeft);
        w.number("ManagerProTop", ManagerProTop);
        w.number("ManagerProWidth", ManagerProWidth);
        w.number("ManagerProHeight", ManagerProHeight);
        w.flag("ManagerProFull", ManagerProFull);
    });
}

bool ManagerSettings::WriteOptions(SettingsStore& store) const {
    return store.writeKey([this](RegistryKey& key) {
        SettingsWriter w(key);
        AutoSave.write(w);
    });
}

} // namespace tvx
