#include "ui/StartUpPictures.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReading.h"
#include "ui/StartUpPixelFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable decoded;
    QStringList waiting;         // announced, not yet started by the worker
    QString decoding;            // started by the worker, not yet published
    QHash<QString, QImage> done; // published, not yet taken
    bool accepting = false;      // until the first window has painted
    bool finished = false;       // the first window has painted: a late worker decodes nothing
    bool recording = false;
    QString listFile;
    QStringList previous;
    QStringList loaded;
    // The last launch's pictures still decoded in the pixel file, and this launch's pictures.
    StartUpPixelFile::SourceKey sourceKey;
    bool keptRead = false;
    QHash<QString, QImage> kept;
    QHash<QString, QImage> images;
    // The pictures the pixel file holds for this build, once the first window has painted.
    QSet<QString> inPixelFile;
    // A screen that replaced the first one: the pictures it asked for up to its first paint.
    bool newScreenRecording = false;
    bool newScreenPainted = false;
    QStringList newScreenNames;
    QHash<QString, QImage> newScreenImages;
};

QString pixelFileOf(const QString& listFile)
{
    return listFile + QStringLiteral(".pixels");
}

// Pictures that the pixel file could hold and does not: then it is written again.
bool pixelFileLacksAny(const State& s, const QStringList& names, const QHash<QString, QImage>& images)
{
    for (const QString& name : names) {
        if (!s.inPixelFile.contains(name) && StartUpPixelFile::canKeep(images.value(name))
            && !s.sourceKey(name).isEmpty())
            return true;
    }
    return false;
}

void writeList(const State& s, const QStringList& names)
{
    QDir().mkpath(QFileInfo(s.listFile).path());
    // A cache the next launch reads ahead: lost in a power cut, that launch reads its pictures as
    // the first one did. Nobody waits for the disk for it.
    const AtomicFile::NoDiskWait noWait;
    const QByteArray list = names.join(u'\n').toUtf8();
    AtomicFile::write(s.listFile, list.constData(), list.size());
}

void writePixelFile(State& s, const QStringList& names, const QHash<QString, QImage>& images)
{
    QList<StartUpPixelFile::Picture> pictures;
    for (const QString& name : names)
        pictures.append({name, images.value(name)});
    if (!StartUpPixelFile::write(pixelFileOf(s.listFile), pictures, s.sourceKey))
        return;
    s.inPixelFile.clear();
    for (const StartUpPixelFile::Picture& picture : std::as_const(pictures))
        if (StartUpPixelFile::canKeep(picture.image) && !s.sourceKey(picture.name).isEmpty())
            s.inPixelFile.insert(picture.name);
}

// Under the mutex, by whichever thread first needs the kept pictures: once the application
// exists, so a picture's source is judged at the screen's pixel ratio, as it was when written.
void readKeptOnce(State& s)
{
    if (s.keptRead)
        return;
    s.keptRead = true;
    if (s.sourceKey && !s.previous.isEmpty())
        s.kept = StartUpPixelFile::read(pixelFileOf(s.listFile), s.sourceKey);
}

State& state()
{
    static State s;
    return s;
}

} // namespace

QStringList StartUpPictures::startRecording(const QString& listFile, const StartUpPixelFile::SourceKey& sourceKey)
{
    State& s = state();
    // A list the disk does not give now is as good as none: this launch decodes its pictures and
    // writes the list it loaded, which is the one the next launch wants.
    const FileReading::Result file = FileReading::read(listFile, 64 * 1024);
    s.previous = QString::fromUtf8(file.bytes).split(u'\n', Qt::SkipEmptyParts);
    s.listFile = listFile;
    s.recording = true;
    s.loaded.clear();
    s.images.clear();
    s.sourceKey = sourceKey;
    s.inPixelFile.clear();
    s.newScreenRecording = false;
    s.newScreenPainted = false;
    s.newScreenNames.clear();
    s.newScreenImages.clear();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.keptRead = false;
    s.kept.clear();
    s.finished = false;
    return s.previous;
}

void StartUpPictures::finishRecording()
{
    State& s = state();
    if (!s.recording)
        return;
    s.recording = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        readKeptOnce(s);
    }
    s.inPixelFile = QSet<QString>(s.kept.keyBegin(), s.kept.keyEnd());
    const bool listChanged = s.loaded != s.previous;
    if (listChanged)
        writeList(s, s.loaded);
    // Kept once a second launch shows the same pictures: a first launch's pictures (a new home's
    // welcome page) would cost it the writing and seldom come back.
    if (s.sourceKey && !listChanged && pixelFileLacksAny(s, s.loaded, s.images))
        writePixelFile(s, s.loaded, s.images);
    s.images.clear();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.kept.clear();
    s.accepting = false;
    s.finished = true;
    s.waiting.clear();
    s.done.clear();
}

void StartUpPictures::forgetList()
{
    const State& s = state();
    if (s.recording || s.listFile.isEmpty())
        return;
    QFile::remove(s.listFile);
}

void StartUpPictures::recordNewScreen()
{
    State& s = state();
    if (s.recording)
        return;
    forgetList();
    s.newScreenRecording = true;
    s.newScreenPainted = false;
    s.newScreenNames.clear();
    s.newScreenImages.clear();
}

void StartUpPictures::newScreenPainted()
{
    State& s = state();
    if (!std::exchange(s.newScreenRecording, false))
        return;
    s.newScreenPainted = true;
}

bool StartUpPictures::leaveNewScreensList()
{
    State& s = state();
    if (!s.newScreenPainted || s.listFile.isEmpty())
        return false;
    writeList(s, s.newScreenNames);
    // The screen every later launch opens on, as a second launch with the same list would keep
    // them: unlike a new home's welcome page, its pictures come back.
    if (s.sourceKey && pixelFileLacksAny(s, s.newScreenNames, s.newScreenImages))
        writePixelFile(s, s.newScreenNames, s.newScreenImages);
    return true;
}

void StartUpPictures::asked(const QString& name, const QImage& image)
{
    State& s = state();
    if (!s.newScreenRecording || s.newScreenImages.contains(name))
        return;
    s.newScreenNames.append(name);
    s.newScreenImages.insert(name, image);
}

std::optional<QImage> StartUpPictures::take(const QString& name)
{
    State& s = state();
    if (s.recording && !s.loaded.contains(name))
        s.loaded.append(name);
    std::unique_lock<std::mutex> lock(s.mutex);
    readKeptOnce(s);
    if (const auto kept = s.kept.constFind(name); kept != s.kept.constEnd()) {
        const QImage image = *kept;
        lock.unlock();
        decoded(name, image);
        return image;
    }
    // Not started yet: the main thread is better off decoding it now than waiting its turn.
    if (s.waiting.removeOne(name))
        return std::nullopt;
    s.decoded.wait(lock, [&] { return s.decoding != name; });
    const auto found = s.done.constFind(name);
    if (found == s.done.constEnd())
        return std::nullopt;
    const QImage image = *found;
    s.done.erase(found);
    lock.unlock();
    decoded(name, image);
    return image;
}

void StartUpPictures::decoded(const QString& name, const QImage& image)
{
    State& s = state();
    if (s.recording)
        s.images.insert(name, image);
}

void StartUpPictures::announce(const QStringList& names)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A worker that comes to its list after the first window has painted (it was still reading
    // the fonts) would decode pictures nobody takes and hold them for the whole run.
    if (s.finished)
        return;
    s.accepting = true;
    readKeptOnce(s);
    // What the pixel file holds needs no decoding.
    s.waiting.clear();
    for (const QString& name : names)
        if (!s.kept.contains(name))
            s.waiting.append(name);
}

bool StartUpPictures::claimNext(QString* name)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.waiting.isEmpty())
        return false;
    *name = s.waiting.takeFirst();
    s.decoding = *name;
    return true;
}

void StartUpPictures::publish(const QString& name, const QImage& image)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.decoding.clear();
        if (s.accepting)
            s.done.insert(name, image);
    }
    s.decoded.notify_all();
}
