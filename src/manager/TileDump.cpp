/*
 * Renders the form's tile area as text and keeps a file in step with it. TileDumpText walks the
 * tiles in order and prints each heading before the first tile of its day. It then adds the
 * no-files label when that label is visible to the area, and finally the selection hint.
 * DumpTilesTo writes that text once right away and again on every tilesChanged signal.
 */
#include "TileDump.h"

#include "TMainForm.h"

#include <QLabel>
#include <QSaveFile>

namespace tvx::manager {

QString TileDumpText(const TMainForm& form) {
    const TileArea& area = *form.FilesBox;
    const TileLayout& layout = area.layout();
    const auto& names = form.browser().FileNames();
    QString text;
    std::size_t heading = 0;
    for (int tile = 0; tile < area.tileCount(); ++tile) {
        while (heading < layout.headings.size() && layout.headings[heading].firstTile == tile)
            text += QStringLiteral("heading ") + area.headingCaptions()[heading++] + '\n';
        text += QStringLiteral("tile ") + area.caption(tile) + ' ' +
                QString::fromStdString(names[std::size_t(tile)]);
        if (form.selection().isSelected(tile)) text += QStringLiteral(" selected");
        text += '\n';
    }
    if (area.NoFileLbl->isVisibleTo(&area)) text += area.NoFileLbl->text() + '\n';
    text += QString::fromStdString(form.selection().hint()) + '\n';
    return text;
}

void DumpTilesTo(TMainForm& form, const QString& path) {
    const auto write = [&form, path] {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(TileDumpText(form).toUtf8());
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a reader
        // of the dump never sees a half-written file.
        file.commit();
    };
    QObject::connect(&form, &TMainForm::tilesChanged, &form, write);
    write();
}

} // namespace tvx::manager
