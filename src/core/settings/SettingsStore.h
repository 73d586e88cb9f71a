#pragma once

#include "core/settings/RegistryKey.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tvx {

// The programs' shared settings key and the "Load on Startup" entry, in short self-contained
// accesses: one read of the whole key, or one write that changes some values and stores them.
// Reads that fail give a missing key; writes that fail report false and change nothing, so the
// programs go on with what they hold in memory. Concurrent writers from several processes never
// lose each other's values.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The key's values; nothing when the key is missing or cannot be read.
    virtual std::optional<RegistryKey> readKey() const = 0;
    // Opens the key for writing (creating it when missing), lets change set or delete values in
    // it, and stores the result. No other write runs in between.
    virtual bool writeKey(const std::function<void(RegistryKey&)>& change) = 0;

    // Whether the program starts with the user's desktop session.
    virtual bool runEntryExists() const = 0;
    // Makes the desktop session start the program file at programPath, with no arguments.
    virtual bool writeRunEntry(const std::string& programPath) = 0;
    // Removes that entry; true when it is gone afterwards.
    virtual bool deleteRunEntry() = 0;

    // The user's store: the file backend in the user's configuration directory.
    static std::unique_ptr<SettingsStore> open();
};

} // namespace tvx
