#include "diet/library/DietAndSportsFoodGradeExplainViewController.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/CommonHelp.h"
#include "ui/PageChrome.h"

DietAndSportsFoodGradeExplainViewController::DietAndSportsFoodGradeExplainViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("dietAndSportsFoodGradeExplainViewController"));
}

void DietAndSportsFoodGradeExplainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, Qt::white);
    setTitle(QStringLiteral("塑身食物等级"));
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, 320, ScreenProfile::height() - 64);
    // One point less than the picture: on the 4-inch screen nothing scrolls.
    m_scrollView->setContentSize(QSize(320, 503));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, 504),
                                         QStringLiteral("dietAndSports_details_foodGradeExplain2.png"),
                                         m_scrollView->contentView())
        ->setObjectName(QStringLiteral("gradeExplainImage"));
}
