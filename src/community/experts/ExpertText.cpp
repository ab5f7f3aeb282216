#include "community/experts/ExpertText.h"

#include "community/rules/ServerValueReader.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/ScoreBarView.h"
#include "platform/kit/TableView.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"

#include <QPointer>
#include <QUrl>

namespace ExpertText {

QString fromInstitution(const QVariantMap& expert)
{
    return QStringLiteral("——来自") + ServerValueReader::textFrom(expert, "club_name") + QStringLiteral("机构");
}

QString certificateAndExperience(const QVariantMap& expert)
{
    return ServerValueReader::textFrom(expert, "certificate") + QStringLiteral("  ") + ServerValueReader::textFrom(expert, "experience");
}

double tenthsOf(const QVariantMap& dic, const char* key)
{
    bool ok = false;
    const double value = dic.value(QString::fromLatin1(key)).toDouble(&ok);
    return ok ? value / 10.0 : 0.0;
}

ScoreBarView* starBar(int stars, const QRectF& frame, QWidget* parent)
{
    auto* bar = new ScoreBarView(stars, ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_main_backGroundStar")),
                                 ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_main_foreGroundStar")), parent);
    bar->setGeometry(frame.toRect());
    bar->show();
    return bar;
}

ScoreBarView* diamondBar(const QRectF& frame, QWidget* parent)
{
    auto* bar = new ScoreBarView(5, ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_main_backGroundDiamonds")),
                                 ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_main_foreGroundDiamonds")), parent);
    bar->setGeometry(frame.toRect());
    bar->show();
    return bar;
}

LinkLabel* spacedLabel(const QRectF& frame, int fontSize, QWidget* parent)
{
    auto* label = new LinkLabel(parent);
    label->setGeometry(frame.toRect());
    label->setFont(AppFont::font(fontSize));
    label->setLineSpacing(5);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

void loadPicture(ImageView* view, const QString& address, const QImage& placeholder)
{
    view->setImageWithURL(QUrl(address), placeholder, ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
}

PullRefreshControl* addPull(TableView* table, PullRefreshControl::Edge edge, QObject* owner, std::function<void()> action,
                            const QString& name)
{
    QPointer<QObject> alive(owner);
    auto* pull = new PullRefreshControl(edge, [alive, action] {
        if (alive && action)
            action();
    });
    pull->setObjectName(name);
    if (edge == PullRefreshControl::Edge::Top)
        table->setRefreshHeader(pull);
    else
        table->setLoadMoreFooter(pull);
    return pull;
}

} // namespace ExpertText
