#include "community/ServiceMenuGrid.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/AnalysisChoiceButton.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

ServiceMenuGrid::ServiceMenuGrid(QWidget* page, const QStringList& pictures) : m_pictures(pictures)
{
    const int height = ScreenProfile::height();
    m_scrollView = new ScrollView(page);
    m_scrollView->setObjectName(QStringLiteral("serviceScrollView"));
    m_scrollView->setGeometry(0, 0, 320, height - 44);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentSize(QSize(320, height - 64));
    const QColor rule(223, 223, 223);
    QWidget* content = m_scrollView->contentView();
    CommonHelp::createViewWithFrame(QRectF(0, 160, 320, 2), rule, content);
    CommonHelp::createViewWithFrame(QRectF(0, 320, 320, 2), rule, content);
    CommonHelp::createViewWithFrame(QRectF(159, 0, 2, height), rule, content)->setObjectName(QStringLiteral("serviceDivider"));

    const QList<QRectF> frames{{20, 22, 116, 116}, {182, 22, 116, 116}, {22, 182, 116, 116}, {182, 182, 116, 116}};
    const QStringList titles{QStringLiteral("健身视频"), QStringLiteral("健身文章"), QStringLiteral("健身计划"),
                             QStringLiteral("健康专家")};
    for (int i = 0; i < frames.size(); ++i) {
        auto* button = new AnalysisChoiceButton(content);
        button->setObjectName(QStringLiteral("serviceButton_%1").arg(i));
        button->setGeometry(frames.at(i).toRect());
        button->setTitle(titles.at(i));
        button->setImage(ImageLibrary::imageNamed(m_pictures.value(i)));
        // No service is open yet: a tap says so rather than doing nothing.
        QObject::connect(button, &Button::clicked, button,
                         [] { CommonHelp::alertWithMessage(QStringLiteral("服务功能暂未开通")); });
        button->show();
        m_buttons << button;
    }
    m_scrollView->show();
}

void ServiceMenuGrid::applyTheme()
{
    const QColor theme = ThemeColor::gloablTextColor();
    for (int i = 0; i < m_buttons.size(); ++i) {
        AnalysisChoiceButton* button = m_buttons.at(i);
        button->setSelectedState(false);
        button->setTitleColor(theme);
        button->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(m_pictures.value(i)), theme));
    }
}
