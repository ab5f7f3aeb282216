#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QCoreApplication;

// The app's preferences: preferences.ini in the app's home, read once per home and replaced
// whole when a value changed. Replacing the file never waits for the disk: the replaced files are
// kept on it by the flush thread, at most once a second, and at the quit what is still owed.
// Meant for the main thread; a call from another thread is serialised with it.
class UserDefaults
{
public:
    // How long a change must last. Most outlive the process; a flag of work under way in this
    // process (cleared again at the next start) is written only at the quit (or as the home
    // moves), where it differs from the file, and nobody waits for the disk for it.
    enum class Lasting { Kept, ThisRun };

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
    // How many lines the file, as last read, had lost: lines with bytes or a value that cannot be
    // read, or in a section whose header cannot. The file as it was is kept aside (UnreadableFile)
    // and the lines that read are written back. 0 for a whole file.
    int linesLostWhenRead() const;
    // Whether the file, as last read, lost more than those lines, and nothing tells how many: it
    // was cut short inside a line (what followed is gone), or was no file of the app's at all.
    bool lossUncountedWhenRead() const;
    // Whether the file is there but could not be read at the last look (a failing disk): the
    // values are then only this run's, nothing is written over the file, and each synchronize()
    // reads it again. What was set meanwhile does not replace what the file holds once it reads.
    bool unreadableNow() const;

    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key, Lasting lasting = Lasting::Kept);
    void setInteger(qint64 value, const QString& key);
    void setDouble(double value, const QString& key);
    // Removes the key and every key below it ("key/...").
    void removeObjectForKey(const QString& key, Lasting lasting = Lasting::Kept);
    // Takes in what another process wrote to the file since it was last read, and writes the
    // file when a value that lasts changed here since the last write. A change not synchronized
    // is written from the event loop soon after, or when the home moves. A flag of this run is
    // written only at the quit: the file keeps what it holds for it until then.
    void synchronize();
    // Writes what changed and waits here until the file holds on the disk whatever must outlive
    // a power cut: for the end of the program (the quit does it), when nobody waits for the
    // screen. False when the disk did not take it: it is owed again.
    bool keepNow();

    ~UserDefaults();

private:
    struct Home;

    UserDefaults();
    Home& home() const;
    bool holds(const QString& key, const QVariant& value) const;
    void store(const QVariant& value, const QString& key, Lasting lasting);
    void writeChanges(bool thisRunToo);
    void keepAtQuit(QCoreApplication* app);
    void writeSoon();
    void keepSoon();
    void keepLater(const QString& path);
    mutable std::unique_ptr<Home> m_home;
    bool m_writeQueued = false;
    bool m_keepQueued = false;
    bool m_quitting = false;
};
