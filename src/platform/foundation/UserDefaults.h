#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

// The app's preferences: an INI file in the app's home. Main thread only.
class UserDefaults
{
public:
    static UserDefaults& standard();

    // An invalid QVariant when the key is absent.
    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;   // empty when absent
    bool boolForKey(const QString& key) const;        // NO when absent
    qint64 integerForKey(const QString& key) const;   // 0 when absent
    double doubleForKey(const QString& key) const;    // 0 when absent
    bool contains(const QString& key) const;
    QStringList allKeys() const;

    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setDouble(double value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Writes the file when something changed since the last time.
    void synchronize();

    ~UserDefaults();

private:
    UserDefaults();
    QSettings& settings() const;
    bool holds(const QString& key, const QVariant& value) const;
    void store(const QVariant& value, const QString& key);
    mutable std::unique_ptr<QSettings> m_settings;
};
