#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/FoundationLog.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/PreferencesLossNote.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/UnreadableFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// The file as the system last changed it: a write here or by another process gives another one
// (each write replaces the file, so even a rewrite within one clock tick has another inode).
struct FileStamp {
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

std::optional<FileStamp> stampOf(const QByteArray& encodedPath)
{
    struct stat st {};
    if (::stat(encodedPath.constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The app reads and writes its preferences on the main thread; a stray call from a worker must
// still not tear the values apart.
std::recursive_mutex& preferencesLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The flush thread keeps the preferences at most once in this long: a change is kept once the
// loop is through the turn that made it, and the changes that follow within this time (the start
// sets several, the link reports Bluetooth twice) are kept together by one flush at its end. The
// first goes at once, so that a quit soon after (a start that ends as the screen is left) finds
// it kept and waits for no disk.
constexpr qint64 kKeepEveryMilliseconds = 1000;

// Far above any preferences the app writes (a few kilobytes): a larger file is not its own.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

// A flag that says no: absent, false, or read back from the file as "false".
bool isDown(const QVariant& flag)
{
    return !flag.isValid() || (flag.typeId() == QMetaType::Bool && !flag.toBool())
           || (flag.typeId() == QMetaType::QString && flag.toString() == QLatin1String("false"));
}

bool isAtOrBelow(const QString& candidate, const QString& key)
{
    return candidate == key || (candidate.size() > key.size() && candidate.startsWith(key) && candidate.at(key.size()) == u'/');
}

} // namespace

// The preferences of one home: what the file held when last read or written, with the changes
// made here since.
struct UserDefaults::Home {
    QString path;
    QByteArray encodedPath;
    QVariantMap values;
    QVariantMap fileValues;          // what the file held when last read or written here
    std::optional<FileStamp> stamp;  // of the file as `values` last took it in; none: missing
    QByteArray stampedBytes;         // what the file held at `stamp`, as read or written here
    int lostLines = 0;               // lines the file last taken in had lost
    bool lossUncounted = false;      // and more than those, an amount nothing tells
    // The file is there but could not be read at the last look: `values` hold only this run's
    // changes, and nothing is written over the file until it reads again.
    bool unreadable = false;
    QVariantMap set;                 // changed here and not written yet
    QSet<QString> removed;           // removed here and not written yet
    // Flags of this run, set (or removed: an invalid value) here and not written yet: they reach
    // the file only at the quit, or when the home moves.
    QVariantMap thisRun;
    // A change that must outlive a power cut was made and its file is not yet on the disk for
    // sure.
    bool keepOwed = false;
    QElapsedTimer sinceKeepAsked;    // since the flush thread was last asked to keep the file

    explicit Home(const QString& path) : path(path), encodedPath(QFile::encodeName(path)) { takeInFile(); }

    // A value that lasts changed here and is not in the file yet.
    bool changed() const { return !set.isEmpty() || !removed.isEmpty(); }

    // Reads the file and lays this process's unwritten changes over it. Lines that do not read are
    // lost alone: the file as it was is kept aside and the lines that read are written back at
    // once, so the next start finds a whole file. A file too large to be the app's is set aside.
    void takeInFile()
    {
        const bool wasUnreadable = std::exchange(unreadable, false);
        stamp = stampOf(encodedPath);
        stampedBytes.clear();
        values.clear();
        fileValues.clear();
        // A salvage an earlier start could not tell of before it ended.
        const PreferencesLossNote loss(path);
        lostLines = loss.lines();
        lossUncounted = loss.uncounted();
        bool damaged = false;
        if (stamp) {
            const FileReading::Result file = FileReading::read(path, kLargestFile);
            switch (file.outcome) {
            case FileReading::Outcome::Read: {
                stampedBytes = file.bytes;
                PreferencesText::Reading reading = PreferencesText::read(file.bytes);
                values = std::move(reading.values);
                fileValues = values;
                damaged = reading.damaged();
                if (damaged) {
                    UnreadableFile::keepCopyAside(path);
                    KillPoint::reach("preferences-kept-aside");
                    // A note left by a start that died before its salvage reached the disk counts
                    // these very lines: they are not counted twice.
                    lostLines = std::max(lostLines, reading.lostLines);
                    lossUncounted = lossUncounted || reading.cutShort;
                    loss.note(lostLines, lossUncounted);
                    KillPoint::reach("preferences-loss-noted");
                }
                break;
            }
            case FileReading::Outcome::Absent:
                stamp = std::nullopt;
                break;
            case FileReading::Outcome::UnreadableNow:
                unreadable = true;
                QTextStream(stderr) << "quenvar: the preferences cannot be read now (" << file.error << ")\n";
                break;
            case FileReading::Outcome::NotTheApps:
                // Set aside whole: how many lines went with it is not known.
                lossUncounted = true;
                loss.note(lostLines, lossUncounted);
                UnreadableFile::moveAside(path);
                stamp = std::nullopt;
                break;
            }
        }
        // What was set while the file could not be read (the start's defaults above all) does not
        // replace what the file holds.
        if (wasUnreadable && !unreadable) {
            for (auto it = set.begin(); it != set.end();)
                it = values.contains(it.key()) ? set.erase(it) : std::next(it);
            removed.clear();
        }
        for (const QString& key : std::as_const(removed))
            values.remove(key);
        for (auto it = set.constBegin(); it != set.constEnd(); ++it)
            values.insert(it.key(), it.value());
        for (auto it = thisRun.constBegin(); it != thisRun.constEnd(); ++it) {
            if (it.value().isValid())
                values.insert(it.key(), it.value());
            else
                values.remove(it.key());
        }
        if (damaged) {
            keepOwed = true;
            write(false);
            KillPoint::reach("preferences-salvaged");
        }
    }

    // Replaces the file, unless it already holds these very bytes (a value set and set back),
    // without waiting for the disk: keep() or the flush thread does that. Without `thisRunToo`
    // the flags of this run keep what the file holds for them: a flag of work under way, written
    // beside a value that lasts, would owe the file another write when the work ends. With it, a
    // flag down where the file has it down (or not at all) is left as the file has it.
    void write(bool thisRunToo)
    {
        if (unreadable)
            return;
        QString error;
        QVariantMap written = values;
        for (auto it = thisRun.constBegin(); it != thisRun.constEnd(); ++it) {
            const auto held = fileValues.constFind(it.key());
            const bool heldDown = held == fileValues.constEnd() || isDown(*held);
            if (thisRunToo && !(isDown(it.value()) && heldDown))
                continue;
            if (held != fileValues.constEnd())
                written.insert(it.key(), *held);
            else
                written.remove(it.key());
        }
        const QByteArray bytes = PreferencesText::write(written);
        // The file as this run last read or wrote it, untouched since, needs no reading to compare.
        const bool held = stamp && bytes == stampedBytes && stampOf(encodedPath) == stamp;
        const AtomicFile::NoDiskWait noWait;
        if (!held && !AtomicFile::writeUnlessHeld(path, bytes.constData(), bytes.size(), &error)) {
            qCWarning(lcFoundation).noquote() << "the preferences were not saved (" + error + u')';
            return;
        }
        set.clear();
        removed.clear();
        if (thisRunToo)
            thisRun.clear();
        fileValues = std::move(written);
        if (held)
            return;
        stamp = stampOf(encodedPath);
        stampedBytes = stamp ? bytes : QByteArray();
    }

    // The file's bytes, then its folder's entry for it.
    DiskFlush::Files files() const { return {{path}, {QFileInfo(path).absolutePath()}}; }

    // Waits here until the file is on the disk, when a change owes it. False when it may not be.
    bool keep()
    {
        if (!std::exchange(keepOwed, false))
            return true;
        if (DiskFlush::now(files()))
            return true;
        notKept(path);
        keepOwed = true;
        return false;
    }

    static void notKept(const QString& path)
    {
        qCWarning(lcFoundation).noquote() << "the preferences may not outlive a power cut (" + path
                                                 + " could not be flushed to the disk)";
    }
};

QString UserDefaults::filePath() { return AppHome::filePath(QStringLiteral("preferences.ini")); }

UserDefaults& UserDefaults::standard()
{
    static UserDefaults* instance = [] {
        auto* d = new UserDefaults;
        AppHome::addResetHandler([d] {
            const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
            // What was changed in the home left behind is written and kept there first.
            if (d->m_home && (d->m_home->changed() || !d->m_home->thisRun.isEmpty()))
                d->m_home->write(true);
            if (d->m_home)
                d->m_home->keep();
            d->m_home.reset();
            // A quit ended the home left behind, not the next one's run: its changes are kept by
            // the flush thread again, the main thread waiting for none.
            d->m_quitting = false;
        });
        return d;
    }();
    return *instance;
}

UserDefaults::UserDefaults() = default;
UserDefaults::~UserDefaults() = default;

UserDefaults::Home& UserDefaults::home() const
{
    if (!m_home)
        m_home = std::make_unique<Home>(filePath());
    return *m_home;
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    return home().values.value(key);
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
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    return home().values.contains(key);
}

int UserDefaults::linesLostWhenRead() const
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    return home().lostLines;
}

bool UserDefaults::lossUncountedWhenRead() const
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    return home().lossUncounted;
}

bool UserDefaults::unreadableNow() const
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    return home().unreadable;
}

QStringList UserDefaults::allKeys() const
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    return home().values.keys();
}

bool UserDefaults::holds(const QString& key, const QVariant& value) const
{
    const auto found = home().values.constFind(key);
    if (found == home().values.constEnd() || !found->isValid())
        return false;
    const QVariant& current = *found;
    if (current.metaType() == value.metaType())
        return current == value;
    // Read back from the file a flag is the text "true" or "false".
    if (current.typeId() == QMetaType::QString && value.typeId() == QMetaType::Bool)
        return current.toString() == QLatin1String(value.toBool() ? "true" : "false");
    return false;
}

void UserDefaults::store(const QVariant& value, const QString& key, Lasting lasting)
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    Home& h = home();
    // The same value again leaves the file alone, so synchronize() writes nothing; a flag's value
    // set to last goes to the file all the same.
    if (holds(key, value) && !(lasting == Lasting::Kept && h.thisRun.contains(key)))
        return;
    h.values.insert(key, value);
    h.removed.remove(key);
    if (lasting == Lasting::Kept) {
        h.set.insert(key, value);
        h.thisRun.remove(key);
        h.keepOwed = true;
    } else {
        h.set.remove(key);
        h.thisRun.insert(key, value);
    }
    writeSoon();
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    // Setting nothing removes the key, as the phone platform did.
    if (!value.isValid() || NullMarker::is(value))
        removeObjectForKey(key);
    else
        store(value, key, Lasting::Kept);
}

void UserDefaults::setBool(bool value, const QString& key, Lasting lasting) { store(value, key, lasting); }
void UserDefaults::setInteger(qint64 value, const QString& key) { store(value, key, Lasting::Kept); }
void UserDefaults::setDouble(double value, const QString& key) { store(value, key, Lasting::Kept); }

void UserDefaults::removeObjectForKey(const QString& key, Lasting lasting)
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    Home& h = home();
    bool any = false;
    const auto remove = [&](const QString& found) {
        h.set.remove(found);
        if (lasting == Lasting::Kept) {
            h.removed.insert(found);
            h.thisRun.remove(found);
        } else {
            h.removed.remove(found);
            h.thisRun.insert(found, QVariant());
        }
        any = true;
    };
    for (auto it = h.values.begin(); it != h.values.end();) {
        if (isAtOrBelow(it.key(), key)) {
            remove(it.key());
            it = h.values.erase(it);
        } else {
            ++it;
        }
    }
    // A flag this run removed may still be in the file: removed to last, it goes from there too.
    if (lasting == Lasting::Kept) {
        for (const QString& flag : h.thisRun.keys()) {
            if (isAtOrBelow(flag, key) && !h.thisRun.value(flag).isValid())
                remove(flag);
        }
    }
    if (any) {
        if (lasting == Lasting::Kept)
            h.keepOwed = true;
        writeSoon();
    }
}

void UserDefaults::synchronize()
{
    writeChanges(false);
}

// Flags of this run are written only when `thisRunToo`.
void UserDefaults::writeChanges(bool thisRunToo)
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    Home& h = home();
    if (h.unreadable || stampOf(h.encodedPath) != h.stamp)
        h.takeInFile();
    if (h.unreadable || !(h.changed() || (thisRunToo && !h.thisRun.isEmpty())))
        return;
    h.write(thisRunToo);
    if (h.keepOwed && !h.changed())
        keepSoon();
}

bool UserDefaults::keepNow()
{
    const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
    if (!m_home)
        return true;
    writeChanges(true);
    // What was set while the file could not be read is owed to it still.
    if (m_home->unreadable)
        return false;
    return m_home->keep();
}

void UserDefaults::keepSoon()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Nobody draws, or the program ends: nothing is left for later.
    if (!app || m_quitting) {
        m_home->keep();
        return;
    }
    if (std::exchange(m_keepQueued, true))
        return;
    keepAtQuit(app);
    const QElapsedTimer& since = m_home->sinceKeepAsked;
    const qint64 sinceLastKeep = since.isValid() ? since.elapsed() : kKeepEveryMilliseconds;
    const int wait = int(std::max<qint64>(0, kKeepEveryMilliseconds - sinceLastKeep));
    QTimer::singleShot(wait, app, [this] {
        const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
        m_keepQueued = false;
        if (!m_home)
            return;
        if (m_home->changed())
            synchronize();
        if (std::exchange(m_home->keepOwed, false))
            keepLater(m_home->path);
    });
}

// Keeps the file on the flush thread; a flush that failed is owed again, to the next change's
// flush or the quit's. Only a failure is handed back to the main thread: a flush that kept the
// file has nothing to tell it, and would wake it as a start is ending.
void UserDefaults::keepLater(const QString& path)
{
    m_home->sinceKeepAsked.start();
    DiskFlush::later(
        [this, path, files = m_home->files()] {
            if (DiskFlush::now(files))
                return true;
            MainQueue::post([this, path] {
                Home::notKept(path);
                const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
                if (m_home && m_home->path == path)
                    m_home->keepOwed = true;
            });
            return false;
        },
        nullptr);
}

// The quit writes what is left, flags of this run too, and keeps what must last.
void UserDefaults::keepAtQuit(QCoreApplication* app)
{
    static QCoreApplication* watched = nullptr;
    if (watched == app)
        return;
    watched = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] {
        m_quitting = true;
        keepNow();
    });
}

void UserDefaults::writeSoon()
{
    if (m_writeQueued || !QCoreApplication::instance())
        return;
    keepAtQuit(QCoreApplication::instance());
    m_writeQueued = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        const std::lock_guard<std::recursive_mutex> lock(preferencesLock());
        m_writeQueued = false;
        if (m_home && m_home->changed())
            synchronize();
    });
}
