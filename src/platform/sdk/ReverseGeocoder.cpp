#include "platform/sdk/ReverseGeocoder.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
struct State {
    QStringList script;
    QList<QGeoCoordinate> calls;
};

State& state()
{
    static State s;
    static const bool reset = [] {
        AppHome::addResetHandler([] { s = State(); });
        return true;
    }();
    Q_UNUSED(reset);
    return s;
}
} // namespace

void ReverseGeocoder::reverseGeocodeLocation(const QGeoCoordinate& location, Completion completion)
{
    state().calls.append(location);
    const QString name = !state().script.isEmpty()
                             ? state().script.takeFirst()
                             : AppSettings::value(QStringLiteral("sim-placemark"), QStringLiteral("QUENVAR_SIM_PLACEMARK"));
    QList<Placemark> found;
    QString error;
    if (!location.isValid())
        error = QStringLiteral("invalid location");
    else if (name.isEmpty())
        error = QStringLiteral("no result");
    else
        found.append({name, location});
    if (!completion)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion, found, error] { completion(found, error); }, Qt::QueuedConnection);
}

void ReverseGeocoder::scriptAnswers(const QStringList& names)
{
    state().script = names;
}

QList<QGeoCoordinate> ReverseGeocoder::recordedCalls()
{
    return state().calls;
}
