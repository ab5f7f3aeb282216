#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The app's preferences: preferences.ini in the app's home, read once per home and replaced
// whole (and synced once) when a value changed. Meant for the main thread; a call from another
// thread is serialised with it.
class UserDefaults
{
public:
    static UserDefaults& standard();
    // The file they are kept in, in the app's current home.
    static QString filePath();

    // An invalid QVariant when the key is absent.
    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;   // empty when absent
    bool boolForKey(const QString& key) const;        // NO when absent
    qint64 integerForKey(const QString& key) const;   // 0 when absent
    double doubleForKey(const QString& key) const;    // 0 when absent
    bool contains(const QString& key) const;
    QStringList allKeys() const;
    // Whether the file, as last read, had lost entries it still parses around: cut short in an
    // entry, or holding a value that cannot be read. (A file that is no text at all is set aside.)
    bool lostEntriesWhenRead() const;

    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setDouble(double value, const QString& key);
    // Removes the key and every key below it ("key/...").
    void removeObjectForKey(const QString& key);
    // Takes in what another process wrote to the file since it was last read, and writes the
    // file when something changed here since the last write. A change not synchronized is
    // written from the event loop soon after, or when the home moves.
    void synchronize();

    ~UserDefaults();

private:
    struct Home;

    UserDefaults();
    Home& home() const;
    bool holds(const QString& key, const QVariant& value) const;
    void store(const QVariant& value, const QString& key);
    void writeSoon();
    mutable std::unique_ptr<Home> m_home;
    bool m_writeQueued = false;
};
