#include "diet/diary/DiarySummaryView.h"

#include "diet/rules/DayBalance.h"
#include "diet/rules/DiaryDay.h"
#include "platform/kit/FillBarView.h"
#include "platform/kit/ImageView.h"
#include "plans/rules/EnergyText.h"
#include "platform/kit/Label.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

namespace {

constexpr int kTrackX = 40;
constexpr int kTrackY = 70;  // 50 below the badge
constexpr int kTrackWidth = 240;
const QColor kGrey(128, 128, 128);

QString markerName(const QString& image)
{
    return image + QStringLiteral(".png");
}

} // namespace

DiarySummaryView::DiarySummaryView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("diarySummary"));
    resize(320, height);
    const QString unit = EnergyText::unitName(EnergyText::preferredUnit());

    m_badge = CommonHelp::createLabelWithFrame(QRectF(10, 0, 170, 20), QString(), Qt::white, AppFont::font(14), this);
    m_badge->setObjectName(QStringLiteral("verdictBadge"));
    m_badge->setAlignment(Qt::AlignCenter);

    CommonHelp::createViewWithFrame(QRectF(kTrackX, kTrackY, kTrackWidth, 10), QColor(230, 230, 230), this);
    m_fill = new FillBarView(this);
    m_fill->setGeometry(kTrackX, kTrackY, kTrackWidth, 10);
    m_fill->setObjectName(QStringLiteral("balanceFill"));
    const char* dots[] = {"dietAndSports_main_redCircle.png", "dietAndSports_main_yellowCircle.png",
                          "dietAndSports_main_greenCircle.png"};
    for (int i = 0; i < 3; ++i)
        CommonHelp::createImageViewWithFrame(QRectF(kTrackX + i * kTrackWidth / 2.0 - 9, kTrackY - 4, 18, 18),
                                             QLatin1String(dots[i]), this);
    m_marker = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 63, 33), QString(), this);
    m_marker->setObjectName(QStringLiteral("balanceMarker"));
    m_markerNumber = CommonHelp::createLabelWithFrame(QRectF(0, 0, 40, 24), QString(), Qt::white, AppFont::font(14), m_marker);
    m_markerNumber->setObjectName(QStringLiteral("markerNumber"));
    m_markerNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_markerNumber->setContentsMargins(0, 0, 2, 0);  // room for the last glyph's overhang
    CommonHelp::createLabelWithFrame(QRectF(42, 8, 20, 10), unit, Qt::white, AppFont::font(10), m_marker);

    m_foodLine = CommonHelp::createLabelWithFrame(QRectF(0, kTrackY + 25, 200, 30), QString(), Qt::black, AppFont::font(16), this);
    m_foodLine->setObjectName(QStringLiteral("foodLine"));
    m_foodLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_foodLine->setContentsMargins(0, 0, 2, 0);
    m_foodPicture = CommonHelp::createImageViewWithFrame(QRectF(202, kTrackY + 26, 30, 28), QString(), this);
    m_foodPicture->setObjectName(QStringLiteral("foodPicture"));

    const int circleY = kTrackY + 25 + 30 + 10 - 10;
    const struct
    {
        int x;
        const char* title;
        QLabel** number;
        const char* name;
    } circles[] = {{50, "基础热量", &m_daily, "dailyLabel"},
                   {138, "摄入热量", &m_intake, "intakeLabel"},
                   {226, "消耗热量", &m_consume, "consumeLabel"}};
    for (const auto& c : circles) {
        Label* ring = CommonHelp::createLabelWithFrame(QRectF(c.x, circleY, 53, 53), QString(), kGrey, AppFont::font(10), this);
        ring->setBoxLook(BoxLook::framed(1, kGrey, 26));
        QLabel* number = CommonHelp::createLabelWithFrame(QRectF(c.x + 2, circleY + 10, 49, 20), QString(), kGrey,
                                                          QFont(), this);
        number->setObjectName(QLatin1String(c.name));
        number->setAlignment(Qt::AlignCenter);
        *c.number = number;
        QLabel* unitLabel = CommonHelp::createLabelWithFrame(QRectF(c.x + 2, circleY + 53 - 15 - 10, 49, 10), unit, kGrey,
                                                             AppFont::font(10), this);
        unitLabel->setAlignment(Qt::AlignCenter);
        QLabel* title = CommonHelp::createLabelWithFrame(QRectF(c.x - 10, circleY + 56, 73, 20), QString::fromUtf8(c.title),
                                                         kGrey, AppFont::font(12), this);
        title->setAlignment(Qt::AlignCenter);
    }
    const int middle = circleY + 26;
    CommonHelp::createViewWithFrame(QRectF(50 + 53 + 10, middle, 15, 2), kGrey, this);
    CommonHelp::createViewWithFrame(QRectF(138 + 53 + 10, middle, 15, 2), kGrey, this);
    CommonHelp::createViewWithFrame(QRectF(138 + 53 + 10 + 6.5, middle - 6.5, 2, 15), kGrey, this);
}

void DiarySummaryView::showDay(const QVariantMap& day)
{
    const int basic = DiaryDay::basic(day);
    const int intake = DiaryDay::intake(day);
    const int consume = DiaryDay::consume(day);
    const DayBalance balance(basic, intake, consume);
    const EnergyUnit unit = EnergyText::preferredUnit();
    const QColor colour = QColor::fromRgb(balance.verdictRgb());

    m_badge->setText(balance.verdictText());
    m_badge->setGeometry(10, 0, balance.badgeWidth(), 20);
    m_badge->setBoxLook(BoxLook::filled(colour, 10));

    const qreal fillWidth = balance.barPosition() * kTrackWidth;
    m_fill->setFill(fillWidth, colour);

    m_marker->setImage(ImageLibrary::imageNamed(markerName(balance.markerImage())));
    m_marker->move(qRound(kTrackX + fillWidth - 63 / 2.0), qRound(kTrackY - 25 - 33 / 2.0));
    m_marker->raise();
    m_markerNumber->setText(EnergyText::value(int(balance.remaining()), unit));

    m_foodLine->setText(balance.foodLine());
    QPalette palette = m_foodLine->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_foodLine->setPalette(palette);
    const QString picture = balance.foodPicture();
    m_foodPicture->setImage(picture.isEmpty() ? QImage() : ImageLibrary::imageNamed(picture + QStringLiteral(".png")));

    m_daily->setText(EnergyText::value(basic, unit));
    m_intake->setText(EnergyText::value(intake, unit));
    m_consume->setText(EnergyText::value(consume, unit));
}
