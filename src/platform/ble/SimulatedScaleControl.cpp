#include "platform/ble/SimulatedScaleControl.h"

#include "platform/ble/BleLog.h"
#include "platform/ble/SimulatedScale.h"

#include "platform/foundation/FileReading.h"

#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <utility>


namespace {

// A step is a line of a few words: a longer file is none.
constexpr qint64 kLongestText = 4096;

} // namespace

SimulatedScaleControl::SimulatedScaleControl(SimulatedScale* scale, const QString& path)
    : QObject(scale), m_scale(scale), m_path(path)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &SimulatedScaleControl::poll);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SimulatedScaleControl::poll);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SimulatedScaleControl::poll);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher.addPath(folder))
        qCWarning(lcBle) << "cannot watch" << folder << "for steps on the scale";
    readTaken();
    poll();
}

std::optional<SimulatedScaleControl::Step> SimulatedScaleControl::parse(const QString& text)
{
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    bool weightOk = false;
    bool impedanceOk = false;
    const double weight = QLocale::c().toDouble(words.at(0), &weightOk);
    const int impedance = QLocale::c().toInt(words.at(1), &impedanceOk);
    if (!weightOk || !impedanceOk || weight < 0.1 || weight > 6553.5 || impedance < 0 || impedance > 65535)
        return std::nullopt;
    return Step{float(weight), impedance};
}

void SimulatedScaleControl::poll()
{
    watch();
    // Until the note of the last step taken reads, no step is taken: it may be that very one, and
    // weighing it twice would store a weighing nobody made.
    if (!m_takenKnown && !readTaken()) {
        m_retry.start();
        return;
    }
    const QDateTime written = QFileInfo(m_path).lastModified();
    const FileReading::Result file = FileReading::read(m_path, kLongestText);
    // A file the disk does not give now holds no step yet: it is read again shortly.
    if (file.outcome == FileReading::Outcome::UnreadableNow) {
        m_retry.start();
        return;
    }
    const QString text = QString::fromUtf8(file.bytes);
    const bool atStart = std::exchange(m_atStart, false);
    if (text == m_lastText || text.trimmed().isEmpty())
        return;
    m_lastText = text;
    noteTaken(text);
    const std::optional<Step> step = parse(text);
    if (!step) {
        qCWarning(lcBle) << "the scale control file" << m_path << "holds" << text.trimmed() << "not \"KG OHMS\"";
        return;
    }
    if (atStart) {
        // Made before this run: nobody was near with a phone, and the scale kept what it measured.
        const QDateTime when = written.isValid() ? std::min(written, QDateTime::currentDateTime())
                                                 : QDateTime::currentDateTime();
        qCDebug(lcBle) << "a step made while no app ran is kept with the stored readings:" << text.trimmed();
        m_scale->addStoredRecord({step->weight, step->impedance, m_scale->secondImpedance(), when});
        return;
    }
    qCDebug(lcBle) << "stepped on:" << text.trimmed();
    m_scale->setWeight(step->weight);
    m_scale->setImpedance(step->impedance);
    m_scale->stepOn();
}

void SimulatedScaleControl::watch()
{
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

bool SimulatedScaleControl::readTaken()
{
    const FileReading::Result taken = FileReading::read(takenPath(), kLongestText);
    m_takenKnown = taken.outcome != FileReading::Outcome::UnreadableNow;
    m_lastText = QString::fromUtf8(taken.bytes);
    return m_takenKnown;
}

void SimulatedScaleControl::noteTaken(const QString& text) const
{
    QSaveFile note(takenPath());
    if (!note.open(QIODevice::WriteOnly) || note.write(text.toUtf8()) < 0 || !note.commit())
        QTextStream(stderr) << "quenvar: cannot note the step taken in " << takenPath()
                            << ": the next start takes it again\n";
}
