#include "ui/LinkOpening.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/Application.h"
#include "platform/kit/Pasteboard.h"

bool LinkOpening::open(const QUrl& url)
{
    if (url.isValid() && !url.isEmpty() && Application::openURL(url))
        return true;
    const QString address = url.toString();
    const bool copyable = !address.trimmed().isEmpty();
    const QString message = copyable ? QStringLiteral("本机没有可以打开此链接的应用。\n%1").arg(address)
                                     : QStringLiteral("链接地址为空。");
    auto* alert = new AlertView(QStringLiteral("无法打开链接"), message, QStringLiteral("取消"),
                                copyable ? QStringList{QStringLiteral("复制链接")} : QStringList(),
                                [address](int index) {
                                    if (index != 1)
                                        return;
                                    Pasteboard::setString(address);
                                    (new AlertView(QString(), QStringLiteral("链接已复制"), QString(),
                                                   {QStringLiteral("确定")}))->show();
                                });
    alert->setObjectName(QStringLiteral("linkNotOpenedAlert"));
    alert->show();
    return false;
}
