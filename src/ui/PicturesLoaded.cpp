#include "ui/PicturesLoaded.h"

namespace {

QStringList& loaded()
{
    static QStringList names;
    return names;
}

} // namespace

QStringList PicturesLoaded::names()
{
    return loaded();
}

void PicturesLoaded::record(const QString& name)
{
    loaded().append(name);
}
