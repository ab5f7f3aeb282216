#pragma once

// The project's own files, for tests that check what the code asks of the bundle.
#include <QString>
#include <QStringList>

namespace SourceTree {

// The repository's folder.
QString root();
// Every .cpp and .h under src/, as repository-relative paths.
QStringList appSources();
QString read(const QString& relativePath);

} // namespace SourceTree
