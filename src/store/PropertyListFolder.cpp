#include "store/PropertyListFolder.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>

namespace {
const QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner;
}

PropertyListFolder::PropertyListFolder(const QString& path) : m_path(path) {}

PropertyListFolder PropertyListFolder::documents()
{
    return PropertyListFolder(AppHome::documentsPath());
}

QString PropertyListFolder::filePath(const QString& name) const
{
    return m_path + u'/' + name;
}

bool PropertyListFolder::save(const QString& name, const std::optional<QVariant>& content) const
{
    const QString file = filePath(name);
    if (!content) {
        QFile::remove(file);
        return true;
    }
    QDir().mkpath(m_path);
    if (!QFile::exists(file)) {
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly))
            return false;
        created.setPermissions(kPrivate);
    }
    if (!PropertyList::write(file, *content))
        return false;
    QFile::setPermissions(file, kPrivate);
    return true;
}

QVariantMap PropertyListFolder::readDictionary(const QString& name) const
{
    const QVariant value = PropertyList::read(filePath(name));
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList PropertyListFolder::readArray(const QString& name) const
{
    const QVariant value = PropertyList::read(filePath(name));
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}
