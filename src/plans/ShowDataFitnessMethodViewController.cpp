#include "plans/ShowDataFitnessMethodViewController.h"

#include "plans/rules/PlanDayKinds.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "plans/PlanPageBack.h"
#include "plans/rules/EnergyText.h"
#include "plans/rules/FoodEquivalents.h"
#include "plans/rules/PlanDayNumbers.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

const QColor kGreen(98, 201, 22);
const QColor kRed(236, 35, 36);
const QColor kRingGrey(204, 204, 204);
const QColor kBlue(8, 152, 255);
constexpr int kContentHeight = 770;
constexpr double kTableTop = 220;

// The nine plan items in the order the server lists them: the measurement, then the eight kinds
// of the day. Sections: 0 the measurement, 1 the meals, 2 the exercise.
QString itemName(int item)
{
    return item == 0 ? QStringLiteral("测量") : PlanDayKinds::byNumber(item).libraryName;
}

QString itemKey(int item)
{
    return item == 0 ? QStringLiteral("measurement") : PlanDayKinds::byNumber(item).planKey;
}

int itemSection(int item)
{
    return item == 0 ? 0 : PlanDayKinds::byNumber(item).exercise ? 2 : 1;
}

constexpr const char* kSectionNames[] = {"测量", "饮食", "运动"};

QLabel* dayLabel(const QRectF& frame, const QString& text, const QColor& colour, qreal size, QWidget* parent,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, colour, AppFont::font(size), parent);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFont systemFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

void setColour(QLabel* label, const QColor& colour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

} // namespace

ShowDataFitnessMethodViewController::ShowDataFitnessMethodViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ShowDataFitnessMethodViewController"));
}

void ShowDataFitnessMethodViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    m_scroll = new ScrollView(this);
    m_scroll->setObjectName(QStringLiteral("dayScrollView"));
    m_scroll->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_scroll->setContentSize(QSize(320, kContentHeight));
    m_scroll->setShowsVerticalScrollIndicator(false);
    QWidget* content = m_scroll->contentView();
    PageBackground::fill(content);

    const EnergyUnit unit = EnergyText::preferredUnit();
    const QString ringUnit = unit == EnergyUnit::Kilojoules ? QStringLiteral("kj") : QStringLiteral("Kcal");
    m_leftUnit = dayLabel(QRectF(40, 105, 100, 20), ringUnit, kGreen, 13, content, Qt::AlignCenter);
    m_rightUnit = dayLabel(QRectF(180, 105, 100, 20), ringUnit, kRed, 13, content, Qt::AlignCenter);
    m_intakeCaption = dayLabel(QRectF(30, 150, 80, 20), QStringLiteral("可摄入热量"), kGreen, 16, content, Qt::AlignCenter);
    m_intakeCaption->setObjectName(QStringLiteral("intakeCaption"));
    m_foodText = CommonHelp::createFittingLabelWithFrame(QRectF(110, 148, 35, 25), QStringLiteral("≈2×"), kGreen,
                                                         AppFont::font(14), content);
    m_foodText->setObjectName(QStringLiteral("foodEquivalentText"));
    m_foodText->setAdjustsFontSizeToFitWidth(true);
    m_foodImage = CommonHelp::createImageViewWithFrame(QRectF(145, 145, 28, 28), QStringLiteral("fitnessMethod_food_cake"), content);
    m_foodImage->setObjectName(QStringLiteral("foodEquivalentImage"));
    m_consumptionCaption =
        dayLabel(QRectF(180, 150, 100, 20), QStringLiteral("需消耗热量"), kRed, 16, content, Qt::AlignCenter);
    m_consumptionCaption->setObjectName(QStringLiteral("consumptionCaption"));
    dayLabel(QRectF(40, 180, 50, 20), QStringLiteral("已摄入:"), Qt::black, 13, content);
    dayLabel(QRectF(180, 180, 50, 20), QStringLiteral("已消耗:"), Qt::black, 13, content);

    m_table = new QWidget(content);
    m_table->setObjectName(QStringLiteral("planItemsTable"));
    m_table->setAutoFillBackground(true);
    QPalette tableColours = m_table->palette();
    tableColours.setColor(QPalette::Window, QColor(240, 240, 240));
    m_table->setPalette(tableColours);
}

void ShowDataFitnessMethodViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (m_filled)
        return;
    m_filled = true;
    m_itemSums = PlanDayNumbers::listSums(m_daysValueArray);
    const PlanDayNumbers day = PlanDayNumbers::fromDay(m_planDetailsArray, m_daysValueArray);
    m_intakeSum = day.intake;
    m_consumptionSum = day.consumption;
    fillNumbers(day);
    fillRings(day);
    setTitle(m_dateStr);
    QuenvarUserDefault::saveFlashFlag();
    fillFoodEquivalent(day);
    buildTable();
}

void ShowDataFitnessMethodViewController::fillNumbers(const PlanDayNumbers& day)
{
    QWidget* content = m_scroll->contentView();
    const EnergyUnit unit = EnergyText::preferredUnit();
    m_surplusText = dayLabel(QRectF(105, 10, 200, 20), day.surplusText(), kRed, 11, content, Qt::AlignCenter);
    m_surplusText->setObjectName(QStringLiteral("surplusText"));
    m_surplusText->setVisible(day.showsSurplus());
    m_leftNumber = dayLabel(QRectF(40, 75, 100, 30), EnergyText::value(day.leftNumber(), unit), kGreen, 25, content,
                            Qt::AlignCenter);
    m_leftNumber->setObjectName(QStringLiteral("intakeNumber"));
    m_rightNumber = dayLabel(QRectF(180, 75, 100, 30), EnergyText::value(day.rightNumber(), unit), kRed, 25, content,
                             Qt::AlignCenter);
    m_rightNumber->setObjectName(QStringLiteral("consumptionNumber"));
    m_eatenValue = dayLabel(QRectF(90, 180, 85, 20),
                            EnergyText::value(day.intake, unit) + QLatin1Char(' ') + EnergyText::unitName(unit), kBlue, 13,
                            content);
    m_eatenValue->setObjectName(QStringLiteral("eatenValue"));
    m_burnedValue = dayLabel(QRectF(230, 180, 85, 20),
                             EnergyText::value(day.consumption, unit) + QLatin1Char(' ') + EnergyText::unitName(unit),
                             kBlue, 13, content);
    m_burnedValue->setObjectName(QStringLiteral("burnedValue"));
    if (day.overEating()) {
        for (QLabel* label : {m_leftNumber.data(), m_leftUnit.data(), m_intakeCaption.data()})
            setColour(label, kRed);
        m_intakeCaption->setText(QStringLiteral("摄入热量超标"));
    }
    if (day.overBurning()) {
        for (QLabel* label : {m_rightNumber.data(), m_rightUnit.data(), m_consumptionCaption.data()})
            setColour(label, kGreen);
        m_consumptionCaption->setText(QStringLiteral("多消耗热量"));
    }
    m_badge = CommonHelp::createImageViewWithFrame(QRectF(10, 12, 75, 16),
                                                  day.badgeImage(m_dateStr == CommonHelp::getTodayDateStr()), content);
    m_badge->setObjectName(QStringLiteral("dayBadge"));
    m_badge->setProperty("imageName", day.badgeImage(m_dateStr == CommonHelp::getTodayDateStr()));
}

void ShowDataFitnessMethodViewController::fillRings(const PlanDayNumbers& day)
{
    QWidget* content = m_scroll->contentView();
    auto ring = [content](const QPointF& centre, int steps, int total, const QColor& completed, const QColor& incomplete) {
        RoundProgressView* view = CommonHelp::createRoundProgressViewWithFrame(
            QRectF(centre.x() - 50, centre.y() - 50, 100, 100), content);
        view->setLineWidth(15);
        view->setTrackTintColor(incomplete);
        // An empty ring shows its incomplete colour all round.
        view->setTintColor(steps == 0 ? incomplete : completed);
        view->setProgress(double(steps) / total);
        view->lower();
        return view;
    };
    m_leftRing = day.overEating() ? ring(QPointF(90, 90), day.leftRingSteps(), day.leftRingTotal(), kRingGrey, kRed)
                                  : ring(QPointF(90, 90), day.leftRingSteps(), day.leftRingTotal(), kGreen, kRingGrey);
    m_leftRing->setObjectName(QStringLiteral("intakeRing"));
    m_rightRing = day.overBurning()
                      ? ring(QPointF(230, 90), day.rightRingSteps(), day.rightRingTotal(), kRingGrey, kGreen)
                      : ring(QPointF(230, 90), day.rightRingSteps(), day.rightRingTotal(), kRed, kRingGrey);
    m_rightRing->setObjectName(QStringLiteral("consumptionRing"));
}

void ShowDataFitnessMethodViewController::fillFoodEquivalent(const PlanDayNumbers& day)
{
    const std::optional<FoodEquivalent> food = FoodEquivalents::forCalories(day.foodAmount());
    m_foodText->setText(food ? NumberText::format("≈%d×", food->count) : QStringLiteral(" "));
    m_foodImage->setImage(food ? ImageLibrary::imageNamed(food->pictureName) : QImage());
    m_foodImage->setProperty("imageName", food ? food->pictureName : QString());
    if (day.overEating()) {
        m_intakeCaption->setGeometry(20, 150, 100, 20);
        m_foodText->setGeometry(120, 148, 35, 25);
        m_foodImage->setGeometry(155, 145, 28, 28);
    }
}

QString ShowDataFitnessMethodViewController::itemValueText(int item) const
{
    if (item == 0)
        return QStringLiteral("已完成");
    const int sum = m_itemSums.value(item - 1);
    return EnergyText::value(sum, EnergyText::preferredUnit());
}

QWidget* ShowDataFitnessMethodViewController::addSectionHeader(int section, double top)
{
    const EnergyUnit unit = EnergyText::preferredUnit();
    QWidget* header = CommonHelp::createViewWithFrame(QRectF(0, top, 320, 30), QColor(180, 180, 180), m_table);
    CommonHelp::createImageViewWithFrame(QRectF(5, 2, 26, 26),
                                         QStringLiteral("fitnessMethod_showFitnessMethod_%1.png").arg(section + 1), header);
    dayLabel(QRectF(35, 5, 45, 20), QString::fromUtf8(kSectionNames[section]), Qt::white, 17, header);
    if (section == 0) {
        QString change = QStringLiteral("多");
        QString weight = QStringLiteral("0 kg");
        QString difference = QStringLiteral("0 kg");
        if (m_weightArray.size() == 1 || m_weightArray.size() == 2) {
            weight = NumberText::describe(m_weightArray.value(0).toMap().value(QStringLiteral("weight"))) + QStringLiteral("kg");
            if (m_weightArray.size() == 2) {
                const float d = NumberText::floatValue(m_weightArray.value(0).toMap().value(QStringLiteral("weight")))
                                - NumberText::floatValue(m_weightArray.value(1).toMap().value(QStringLiteral("weight")));
                change = d < 0 ? QStringLiteral("少") : QStringLiteral("多");
                difference = CommonHelp::getStringWeightWithFloatWeight(d < 0 ? -d : d);
            }
        }
        // The sentence runs around the weight: "体重为 68.5kg ,比上次的测量少 0.5".
        dayLabel(QRectF(80, 10, 38, 15), QStringLiteral("体重为"), Qt::white, 12, header);
        dayLabel(QRectF(162, 10, 92, 15), QStringLiteral(",比上次的测量") + change, Qt::white, 12, header)
            ->setObjectName(QStringLiteral("weightSentence"));
        dayLabel(QRectF(120, 10, 42, 15), weight, kBlue, 12, header)->setObjectName(QStringLiteral("weightValue"));
        dayLabel(QRectF(255, 10, 60, 15), difference, kBlue, 12, header)->setObjectName(QStringLiteral("weightDifference"));
        return header;
    }
    const int sum = section == 1 ? m_intakeSum : m_consumptionSum;
    dayLabel(QRectF(80, 10, 110, 15), section == 1 ? QStringLiteral("总共摄入的卡路里为") : QStringLiteral("总共消耗的卡路里为"),
             Qt::white, 12, header);
    dayLabel(QRectF(190, 10, 100, 15), QLatin1Char(' ') + EnergyText::value(sum, unit) + QLatin1Char(' ') + EnergyText::unitName(unit),
             kBlue, 12, header)
        ->setObjectName(section == 1 ? QStringLiteral("intakeSum") : QStringLiteral("consumptionSum"));
    return header;
}

void ShowDataFitnessMethodViewController::buildTable()
{
    for (QWidget* child : m_table->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The tapped row is still delivering its tap.
        child->hide();
        child->deleteLater();
    }
    double top = 0;
    double adviceHeight = 0;
    for (int section = 0; section < 3; ++section) {
        addSectionHeader(section, top)->show();
        top += 30;
        for (int item = 0; item < 9; ++item) {
            if (itemSection(item) != section)
                continue;
            const QString name = itemName(item);
            const bool open = name == m_openItem;
            // The row's texts lie over its button and let the taps through to it.
            QWidget* rowArea = CommonHelp::createViewWithFrame(QRectF(0, top, 320, 50), PageBackground::grey, m_table);
            Button* row = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 0, 320, 50), QString(), QString(),
                                                                    [this, name] { tapItem(name); }, this, rowArea);
            row->setObjectName(QStringLiteral("planItem_") + name);
            CommonHelp::createImageViewWithFrame(QRectF(15, 17, 16, 16),
                                                 open ? QStringLiteral("analysisReport_packup.png")
                                                      : QStringLiteral("analysisReport_expand.png"),
                                                 rowArea)
                ->setAttribute(Qt::WA_TransparentForMouseEvents);
            dayLabel(QRectF(40, 15, 150, 20), name, Qt::black, 17, rowArea);
            QLabel* value = dayLabel(QRectF(230, 15, 70, 20), itemValueText(item), kBlue, 13, rowArea, Qt::AlignCenter);
            value->setObjectName(QStringLiteral("itemValue"));
            value->setAutoFillBackground(true);
            QPalette valueColours = value->palette();
            valueColours.setColor(QPalette::Window, QColor(195, 232, 249));
            value->setPalette(valueColours);
            rowArea->show();
            top += 50;
            if (!open)
                continue;
            const QString advice = m_planDetailsArray.value(item)
                                       .toMap()
                                       .value(itemKey(item))
                                       .toMap()
                                       .value(QStringLiteral("content"))
                                       .toString();
            adviceHeight = QFontMetrics(systemFont(14)).boundingRect(QRect(0, 0, 320, 2000), Qt::TextWordWrap, advice).height()
                           + (section == 0 ? 10 : 0);
            QLabel* adviceLabel = CommonHelp::createLabelWithFrame(QRectF(15, top, 290, adviceHeight), advice, Qt::black,
                                                                   systemFont(12), m_table);
            adviceLabel->setObjectName(QStringLiteral("adviceText"));
            adviceLabel->setWordWrap(true);
            adviceLabel->show();
            top += adviceHeight;
        }
    }
    m_table->setGeometry(0, int(kTableTop), 320, int(std::max(top, 550.0)));
    m_scroll->setContentSize(QSize(320, kContentHeight + int(adviceHeight)));
}

void ShowDataFitnessMethodViewController::tapItem(const QString& itemName)
{
    m_openItem = m_openItem == itemName ? QString() : itemName;
    buildTable();
}

void ShowDataFitnessMethodViewController::back()
{
    PlanPageBack::back(this, m_fromControllerType == 2 ? PlanPageBack::Target::PlanCalendar
                                                       : PlanPageBack::Target::PreviousScreen);
}
