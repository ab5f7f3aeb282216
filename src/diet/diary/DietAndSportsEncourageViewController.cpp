#include "diet/diary/DietAndSportsEncourageViewController.h"

#include "diet/rules/Encouragement.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>

DietAndSportsEncourageViewController::DietAndSportsEncourageViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("DietAndSportsEncourageViewController"));
}

void DietAndSportsEncourageViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("完成记录"));
    QPointer<DietAndSportsEncourageViewController> self(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        }));
    addLabels();
}

void DietAndSportsEncourageViewController::addLabels()
{
    const Encouragement encouragement = Encouragement::forDay(m_today, EnergyText::preferredUnit());
    const bool surplus = encouragement.kind() == Encouragement::Case::Surplus;
    QLabel* text = CommonHelp::createLabelWithFrame(QRectF(30, 30, 260, 60), encouragement.text(), Qt::black,
                                                    AppFont::font(surplus ? 15 : 14), this);
    text->setObjectName(QStringLiteral("encourageText"));
    text->setWordWrap(true);

    CommonHelp::createLabelWithFrame(QRectF(30, 100, 260, 20), QStringLiteral("10周以后您的体重将会是："), Qt::black,
                                     AppFont::font(14), this);
    Label* badge = CommonHelp::createLabelWithFrame(QRectF(50, 150, 220, 80), encouragement.projectedWeightText(),
                                                    ThemeColor::gloablTextColor(), AppFont::font(45), this);
    badge->setObjectName(QStringLiteral("projectedWeight"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setBoxLook(BoxLook::filled(QColor(230, 230, 230), 8));
    QLabel* remark = CommonHelp::createLabelWithFrame(QRectF(30, 260, 260, 60),
                                                      QStringLiteral("您的预计体重是根据您今天的热量数值预估，实际结果可能有变化"),
                                                      Qt::black, AppFont::font(14), this);
    remark->setWordWrap(true);
}
