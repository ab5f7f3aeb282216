#include "platform/sdk/ReverseGeocoder.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
struct GeocoderState {
    QStringList script;
    QList<GeoCoordinate> calls;
};

GeocoderState& geocoderState()
{
    static GeocoderState s;
    static const bool reset = [] {
        AppHome::addResetHandler([] { s = GeocoderState(); });
        return true;
    }();
    Q_UNUSED(reset);
    return s;
}
} // namespace

void ReverseGeocoder::reverseGeocodeLocation(const GeoCoordinate& location, Completion completion)
{
    geocoderState().calls.append(location);
    const QString name = !geocoderState().script.isEmpty()
                             ? geocoderState().script.takeFirst()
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
    geocoderState().script = names;
}

QList<GeoCoordinate> ReverseGeocoder::recordedCalls()
{
    return geocoderState().calls;
}
