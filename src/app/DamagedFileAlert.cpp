#include "app/DamagedFileAlert.h"

#include "app/AppLog.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/AlertView.h"
#include "ui/Localizable.h"

#include <QCoreApplication>
#include <QSet>

namespace DamagedFileAlert {

void sayWhenHeard(ChangeNotice& setAside, const QString& textKey)
{
    static QSet<ChangeNotice*> listened;
    if (listened.contains(&setAside))
        return;
    listened.insert(&setAside);
    setAside.listen(qApp, [textKey] {
        qCWarning(lcApp).noquote() << "a damaged file was set aside and the user told:" << textKey;
        (new AlertView(Localizable::text(QStringLiteral("warm_alert")), Localizable::text(textKey),
                       Localizable::text(QStringLiteral("ok")), {}))
            ->show();
    });
}

} // namespace DamagedFileAlert
