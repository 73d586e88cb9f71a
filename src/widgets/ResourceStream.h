#pragma once

#include "core/io/MemoryStream.h"

#include <QByteArray>
#include <QString>

namespace tvx {

// A read-only stream over a compiled-in Qt resource of a given type, found as
// ROOT/TYPE/NAME (":/boa/2001" for the animation 2001 of type "BOA" in the program's own
// resources). An uncompressed resource is read in place; a compressed one is inflated once.
class ResourceStream : public Stream {
public:
    // The resources compiled into the program itself.
    static inline const QString ProgramResources = QStringLiteral(":");

    // Throws Error "Resource NAME not found".
    ResourceStream(const QString& root, const QString& type, const QString& name);

    std::size_t read(void* buffer, std::size_t count) override {
        return m_view.read(buffer, count);
    }
    std::size_t write(const void* buffer, std::size_t count) override {
        return m_view.write(buffer, count);
    }
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
        return m_view.seek(offset, origin);
    }
    std::int64_t size() override { return m_view.size(); }

private:
    QByteArray m_bytes; // before m_view, which points into it
    ConstMemoryStream m_view;
};

} // namespace tvx
