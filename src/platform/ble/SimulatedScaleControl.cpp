#include "platform/ble/SimulatedScaleControl.h"

#include "platform/ble/BleLog.h"
#include "platform/ble/SimulatedScale.h"

#include "platform/foundation/FileReading.h"

#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

namespace {

// A step is a line of a few words: a longer file is none.
constexpr qint64 kLongestText = 4096;

} // namespace

SimulatedScaleControl::SimulatedScaleControl(SimulatedScale* scale, const QString& path)
    : QObject(scale), m_scale(scale), m_path(path)
{
    readTaken();
    m_timer.setInterval(pollMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SimulatedScaleControl::poll);
    m_timer.start();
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
    // Until the note of the last step taken reads, no step is taken: it may be that very one, and
    // weighing it twice would store a weighing nobody made.
    if (!m_takenKnown && !readTaken())
        return;
    // A file the disk does not give now holds no step yet: the next poll reads it again.
    const QString text = controlText();
    if (text == m_lastText || text.trimmed().isEmpty())
        return;
    m_lastText = text;
    noteTaken(text);
    const std::optional<Step> step = parse(text);
    if (!step) {
        qCWarning(lcBle) << "the scale control file" << m_path << "holds" << text.trimmed() << "not \"KG OHMS\"";
        return;
    }
    m_scale->setWeight(step->weight);
    m_scale->setImpedance(step->impedance);
    m_scale->stepOn();
}

bool SimulatedScaleControl::readTaken()
{
    const FileReading::Result taken = FileReading::read(takenPath(), kLongestText);
    m_takenKnown = taken.outcome != FileReading::Outcome::UnreadableNow;
    m_lastText = QString::fromUtf8(taken.bytes);
    return m_takenKnown;
}

QString SimulatedScaleControl::controlText() const
{
    return QString::fromUtf8(FileReading::read(m_path, kLongestText).bytes);
}

void SimulatedScaleControl::noteTaken(const QString& text) const
{
    QSaveFile note(takenPath());
    if (!note.open(QIODevice::WriteOnly) || note.write(text.toUtf8()) < 0 || !note.commit())
        QTextStream(stderr) << "quenvar: cannot note the step taken in " << takenPath()
                            << ": the next start takes it again\n";
}
