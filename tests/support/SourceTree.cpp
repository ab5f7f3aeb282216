#include "support/SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace SourceTree {

QString root()
{
    return QStringLiteral(QUENVAR_SOURCE_TREE);
}

QStringList appSources()
{
    const QDir base(root());
    QStringList files;
    QDirIterator it(base.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}

QString read(const QString& relativePath)
{
    QFile file(QDir(root()).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace SourceTree
