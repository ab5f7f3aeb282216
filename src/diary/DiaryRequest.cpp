#include "diary/DiaryRequest.h"

#include "api/QuenvarClient.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"

bool DiaryRequest::start(QWidget* page, QPointer<LoadAnimationView>& overlay, const QString& offlineText)
{
    if (!overlay)
        overlay = new LoadAnimationView(QRectF(130, 150, 60, 60));
    overlay->setParent(page);
    overlay->show();
    overlay->raise();
    overlay->startAnimating();
    if (QuenvarClient::isReachable())
        return true;
    overlay->stopAnimating();
    CommonHelp::alertWithMessage(offlineText.isEmpty() ? Localizable::text(QStringLiteral("noNetWork")) : offlineText);
    return false;
}
