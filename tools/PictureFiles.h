#pragma once

// What the picture tools share: writing a picture of the assets, and the Qt resource list that
// compiles a folder of them in. Each tool writes assets/FOLDER/*.png and assets/FOLDER.qrc.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace tvx::tools {

// The tool's command line (its one argument is the assets folder) and the folder of its pictures
// in it, made when missing: 0, or the exit status after saying why (2 for a wrong command line).
inline int openPictureFolders(int argc, char** argv, const char* tool, const QString& folder,
                              QDir& assets, QDir& pictures) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR\n", tool);
        return 2;
    }
    assets = QDir(QString::fromLocal8Bit(argv[1]));
    if (!assets.mkpath(folder)) {
        std::fprintf(stderr, "could not create %s/%s\n", argv[1], qPrintable(folder));
        return 1;
    }
    pictures = QDir(assets.filePath(folder));
    return 0;
}

// Saves the picture as dir/name (PNG) and lists the name in files; says why on failure.
inline bool save(const QImage& image, const QDir& dir, const QString& name, QStringList& files) {
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    files << name;
    return true;
}

// Writes assets/FOLDER.qrc listing the files under the prefix /FOLDER; `tool` is the generator's
// name, for the note that says not to edit the list by hand.
inline bool writeResourceList(const QDir& assets, const QString& folder, const QStringList& files,
                              const char* tool) {
    QFile qrc(assets.filePath(folder + QStringLiteral(".qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(qrc.fileName()));
        return false;
    }
    QTextStream out(&qrc);
    out << "<!-- Made by tools/" << tool << ".cpp; run it again instead of editing. -->\n"
        << "<RCC>\n  <qresource prefix=\"/" << folder << "\">\n";
    for (const QString& name : files)
        out << "    <file alias=\"" << name << "\">" << folder << '/' << name << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return true;
}

} // namespace tvx::tools
