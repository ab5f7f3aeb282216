#include "ui/StartUpPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <condition_variable>
#include <mutex>

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable decoded;
    QStringList waiting;         // announced, not yet started by the worker
    QString decoding;            // started by the worker, not yet published
    QHash<QString, QImage> done; // published, not yet taken
    bool accepting = false;      // until the first window has painted
    bool recording = false;
    QString listFile;
    QStringList previous;
    QStringList loaded;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

QStringList StartUpPictures::startRecording(const QString& listFile)
{
    State& s = state();
    QFile file(listFile);
    if (file.open(QIODevice::ReadOnly))
        s.previous = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    s.listFile = listFile;
    s.recording = true;
    s.loaded.clear();
    return s.previous;
}

void StartUpPictures::finishRecording()
{
    State& s = state();
    if (!s.recording)
        return;
    s.recording = false;
    if (s.loaded != s.previous) {
        QDir().mkpath(QFileInfo(s.listFile).path());
        QSaveFile file(s.listFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(s.loaded.join(u'\n').toUtf8());
            file.commit();
        }
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    s.accepting = false;
    s.waiting.clear();
    s.done.clear();
}

std::optional<QImage> StartUpPictures::take(const QString& name)
{
    State& s = state();
    if (s.recording && !s.loaded.contains(name))
        s.loaded.append(name);
    std::unique_lock<std::mutex> lock(s.mutex);
    // Not started yet: the main thread is better off decoding it now than waiting its turn.
    if (s.waiting.removeOne(name))
        return std::nullopt;
    s.decoded.wait(lock, [&] { return s.decoding != name; });
    const auto found = s.done.constFind(name);
    if (found == s.done.constEnd())
        return std::nullopt;
    const QImage image = *found;
    s.done.erase(found);
    return image;
}

void StartUpPictures::announce(const QStringList& names)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.accepting = true;
    s.waiting = names;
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
