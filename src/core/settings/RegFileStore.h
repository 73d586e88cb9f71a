#pragma once

#include "core/settings/SettingsStore.h"

#include <string>

namespace tvx {

// The settings key as a REGEDIT4 text file ($XDG_CONFIG_HOME/Xolt/Tvx3.reg) and the
// "Load on Startup" entry as an XDG autostart file ($XDG_CONFIG_HOME/autostart/tvx3.desktop).
//
// A write takes an exclusive lock on a lock file beside the store for its whole
// read-change-write, and replaces the file by renaming a complete new one over it: two programs
// writing at once each keep the other's values, and a reader never meets half a file. Reads take
// no lock, and read only a regular file (a pipe in its place never blocks them). A damaged line
// loses only its own value: the others are read and written on, and the next write first keeps
// the damaged file as it was in Tvx3.reg.bad (private, like the store) beside it.
class RegFileStore : public SettingsStore {
public:
    // Empty paths make every access fail cleanly (no home directory to keep settings in).
    RegFileStore(std::string storePath, std::string autostartPath);
    // The user's files under ConfigHome().
    static RegFileStore forUser();

    std::optional<RegistryKey> readKey() const override;
    bool writeKey(const std::function<void(RegistryKey&)>& change) override;
    bool runEntryExists() const override;
    bool writeRunEntry(const std::string& programPath) override;
    bool deleteRunEntry() override;

    const std::string& storePath() const { return m_storePath; }
    const std::string& autostartPath() const { return m_autostartPath; }
    std::string damagedCopyPath() const { return m_storePath + ".bad"; }

private:
    std::string m_storePath;
    std::string m_autostartPath;
};

} // namespace tvx
