#include "diet/library/DietAndSportsFoodGradeExplainViewController.h"

#include "diet/library/LibraryChrome.h"
#include "platform/kit/ScrollView.h"
#include "ui/CommonHelp.h"

DietAndSportsFoodGradeExplainViewController::DietAndSportsFoodGradeExplainViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("dietAndSportsFoodGradeExplainViewController"));
}

void DietAndSportsFoodGradeExplainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    LibraryChrome::setBackground(this, Qt::white);
    setTitle(QStringLiteral("塑身食物等级"));
    LibraryChrome::addBackItem(this);
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, 320, LibraryChrome::screenHeight() - 64);
    // One point less than the picture: on the 4-inch screen nothing scrolls.
    m_scrollView->setContentSize(QSize(320, 503));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, 504),
                                         QStringLiteral("dietAndSports_details_foodGradeExplain2.png"),
                                         m_scrollView->contentView())
        ->setObjectName(QStringLiteral("gradeExplainImage"));
}
