#include "platform/ble/SimulatedScaleControl.h"

#include "platform/ble/SimulatedScale.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

SimulatedScaleControl::SimulatedScaleControl(SimulatedScale* scale, const QString& path)
    : QObject(scale), m_scale(scale), m_path(path)
{
    QFile taken(takenPath());
    if (taken.open(QIODevice::ReadOnly))
        m_lastText = QString::fromUtf8(taken.read(4096));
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
    QFile file(m_path);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(4096)) : QString();
    if (text == m_lastText || text.trimmed().isEmpty())
        return;
    m_lastText = text;
    noteTaken(text);
    const std::optional<Step> step = parse(text);
    if (!step) {
        QTextStream(stderr) << "quenvar: the scale control file " << m_path << " holds \"" << text.trimmed()
                            << "\", not \"KG OHMS\"\n";
        return;
    }
    m_scale->setWeight(step->weight);
    m_scale->setImpedance(step->impedance);
    m_scale->stepOn();
}

void SimulatedScaleControl::noteTaken(const QString& text) const
{
    QSaveFile note(takenPath());
    if (!note.open(QIODevice::WriteOnly) || note.write(text.toUtf8()) < 0 || !note.commit())
        QTextStream(stderr) << "quenvar: cannot note the step taken in " << takenPath()
                            << ": the next start takes it again\n";
}
