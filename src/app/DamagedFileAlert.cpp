#include "app/DamagedFileAlert.h"

#include "app/AppLog.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/AlertView.h"
#include "ui/Localizable.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

namespace DamagedFileAlert {

namespace {

void show(const QString& textKey, std::function<void()> answered = {})
{
    qCWarning(lcApp).noquote() << "a damaged file was set aside and the user told:" << textKey;
    (new AlertView(Localizable::text(QStringLiteral("warm_alert")), Localizable::text(textKey),
                   Localizable::text(QStringLiteral("ok")), {},
                   [answered](int) {
                       if (answered)
                           answered();
                   }))
        ->show();
}

// The owed alerts up now, by text: a notice heard again while one is up adds none.
QSet<QString>& shown()
{
    static QSet<QString> up;
    return up;
}

void showWhenOwed(const std::function<AlertOwed()>& owed, const QString& textKey)
{
    if (shown().contains(textKey) || !owed().owed())
        return;
    shown().insert(textKey);
    show(textKey, [owed, textKey] {
        shown().remove(textKey);
        owed().told();
    });
}

} // namespace

void sayWhenHeard(ChangeNotice& setAside, const QString& textKey)
{
    static QSet<ChangeNotice*> listened;
    if (listened.contains(&setAside))
        return;
    listened.insert(&setAside);
    setAside.listen(qApp, [textKey] { show(textKey); });
}

void sayWhenOwed(ChangeNotice& setAside, std::function<AlertOwed()> owed, const QString& textKey)
{
    static QSet<ChangeNotice*> listened;
    if (!listened.contains(&setAside)) {
        listened.insert(&setAside);
        setAside.listen(qApp, [owed, textKey] { showWhenOwed(owed, textKey); });
    }
    // Over the first screen.
    QTimer::singleShot(0, qApp, [owed, textKey] { showWhenOwed(owed, textKey); });
}

} // namespace DamagedFileAlert
