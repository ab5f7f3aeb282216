#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

#include <QSettings>

UserDefaults& UserDefaults::standard()
{
    static UserDefaults* instance = [] {
        auto* d = new UserDefaults;
        AppHome::addResetHandler([d] { d->m_settings.reset(); });
        return d;
    }();
    return *instance;
}

UserDefaults::UserDefaults() = default;
UserDefaults::~UserDefaults() = default;

QSettings& UserDefaults::settings() const
{
    if (!m_settings)
        m_settings = std::make_unique<QSettings>(AppHome::filePath(QStringLiteral("preferences.ini")),
                                                 QSettings::IniFormat);
    return *m_settings;
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    return settings().value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.isValid() ? NumberText::describe(v) : QString();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == QLatin1String("true"))
            return true;
        if (s == QLatin1String("false"))
            return false;
    }
    return NumberText::boolValue(v);
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return NumberText::integerValue(objectForKey(key));
}

double UserDefaults::doubleForKey(const QString& key) const
{
    return NumberText::doubleValue(objectForKey(key));
}

bool UserDefaults::contains(const QString& key) const
{
    return settings().contains(key);
}

QStringList UserDefaults::allKeys() const
{
    return settings().allKeys();
}

bool UserDefaults::holds(const QString& key, const QVariant& value) const
{
    const QVariant current = settings().value(key);
    if (!current.isValid())
        return false;
    if (current.metaType() == value.metaType())
        return current == value;
    // Read back from the file a flag is the text "true" or "false".
    if (current.typeId() == QMetaType::QString && value.typeId() == QMetaType::Bool)
        return current.toString() == QLatin1String(value.toBool() ? "true" : "false");
    return false;
}

void UserDefaults::store(const QVariant& value, const QString& key)
{
    // The same value again leaves the file alone, so synchronize() writes nothing.
    if (!holds(key, value))
        settings().setValue(key, value);
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    // Setting nothing removes the key, as the phone platform did.
    if (!value.isValid() || NullMarker::is(value))
        settings().remove(key);
    else
        store(value, key);
}

void UserDefaults::setBool(bool value, const QString& key) { store(value, key); }
void UserDefaults::setInteger(qint64 value, const QString& key) { store(value, key); }
void UserDefaults::setDouble(double value, const QString& key) { store(value, key); }
void UserDefaults::removeObjectForKey(const QString& key) { settings().remove(key); }
void UserDefaults::synchronize() { settings().sync(); }
