#include "community/experts/ApplicationStepBand.h"

#include "community/rules/PartnerApplication.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

ApplicationStepBand::ApplicationStepBand(int checkStatus, QWidget* parent) : QWidget(parent), m_checkStatus(checkStatus)
{
    setObjectName(QStringLiteral("processBackView"));
    setGeometry(0, 0, 320, 80);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(grey);
    const QColor rule(223, 223, 223);
    CommonHelp::createViewWithFrame(QRectF(43, 30, 234, 1.5), rule, this);
    const QList<PartnerApplication::Light> lights = PartnerApplication::stepLights(checkStatus);
    const QStringList titles = PartnerApplication::stepTitles(checkStatus);
    const QImage green = ImageLibrary::imageNamed(QStringLiteral("dietAndSport_common_greenLight.png"));
    const QImage red = ImageLibrary::imageNamed(QStringLiteral("dietAndSport_common_redLight.png"));
    for (int i = 0; i < PartnerApplication::stepCount; ++i) {
        ImageView* light = CommonHelp::createImageViewWithFrame(QRectF(80 * i + 32, 22, 16, 16), QString(), this);
        light->setObjectName(QStringLiteral("stepLight_%1").arg(i));
        switch (lights.at(i)) {
        case PartnerApplication::Light::Green:
            light->setImage(green);
            m_lightNames << QStringLiteral("green");
            break;
        case PartnerApplication::Light::Red:
            light->setImage(red);
            m_lightNames << QStringLiteral("red");
            break;
        case PartnerApplication::Light::Grey:
            light->setImage(ImageHelpers::imageWithTintColor(red, QColor(128, 128, 128)));
            m_lightNames << QStringLiteral("grey");
            break;
        }
        m_lights << light;
        QLabel* title = CommonHelp::createLabelWithFrame(QRectF(80 * i + 10, 50, 60, 20), titles.at(i), Qt::black,
                                                         AppFont::font(12), this);
        title->setObjectName(QStringLiteral("stepTitle_%1").arg(i));
        title->setAlignment(Qt::AlignCenter);
        m_titles << title;
    }
    CommonHelp::createViewWithFrame(QRectF(0, 79, 320, 1), rule, this);
}
