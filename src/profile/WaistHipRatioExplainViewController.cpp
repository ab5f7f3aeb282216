#include "profile/WaistHipRatioExplainViewController.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"

#include <QLabel>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A multi-line paragraph whose lines stand 3 points apart.
void spaceLines(QLabel* label)
{
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setPlainText(label->text());
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(format);
    const QString colour = label->palette().color(QPalette::WindowText).name();
    label->setTextFormat(Qt::RichText);
    label->setText(document.toHtml().replace(QLatin1String("<body"),
                                             QStringLiteral("<body style=\"color:%1\"").arg(colour)));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

WaistHipRatioExplainViewController::WaistHipRatioExplainViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("WaistHipRatioExplainViewController"));
}

void WaistHipRatioExplainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
    setTitle(QString());
    setNavigationbarItem();
    _scrollView = new ScrollView(this);
    _scrollView->setObjectName(QStringLiteral("scrollView"));
    _scrollView->setGeometry(0, 0, 320, ScreenProfile::isFourInch() ? 504 : 416);
    _scrollView->setContentSize(QSize(320, contentHeight));
    _scrollView->setShowsVerticalScrollIndicator(false);
    _scrollView->show();
    addLabelAndImageView();
}

void WaistHipRatioExplainViewController::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
}

void WaistHipRatioExplainViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void WaistHipRatioExplainViewController::addLabelAndImageView()
{
    QWidget* content = _scrollView->contentView();
    const QFont font = AppFont::font(16);
    const QColor black(Qt::black);
    // The page's frames were made for a narrower font: a label that needs more room grows, and
    // everything below it moves down by as much, so every word can be read.
    int grown = 0;
    const auto fit = [&](QLabel* label) {
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        if (needed > label->height()) {
            grown += needed - label->height();
            label->resize(label->width(), needed);
        }
    };
    const auto heading = [&](qreal y, const QString& text) {
        fit(CommonHelp::createLabelWithFrame(QRectF(20, y + grown, 280, 20), text, black, font, content));
    };
    const auto paragraph = [&](qreal y, qreal height, const QString& text, const QColor& colour) {
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(20, y + grown, 280, height), text, colour, font, content);
        spaceLines(label);
        fit(label);
    };
    const auto picture = [&](qreal x, qreal y, qreal side, const QString& name) {
        return CommonHelp::createImageViewWithFrame(QRectF(x, y + grown, side, side), name, content);
    };
    heading(30, QStringLiteral("为何要测量腰围和臀围？"));
    paragraph(70, 160,
              QStringLiteral("    体型不仅受身体脂肪多少的影响，与脂肪的分布也有很大关系。腰臀围比值(WHR)是评价身体脂肪分布"
                             "是否正常及对健康影响程度的最敏感指标。腰臀围比值异常的人群患心血管疾病及糖尿病的风险将显著增加。"
                             "为了更加准确判断您的体型及身体指标情况，建议填写您的腰围与臀围。"),
              black);
    paragraph(250, 80,
              QStringLiteral("注：如果您的设备是智能人体健康秤或者采用手动录入您的参数，此项为必填项，如果未填写，会导致无法估"
                             "算脂肪率、体水分等指标。"),
              QColor::fromRgbF(1.0, 0.4, 0.4));
    heading(350, QStringLiteral("如何测量？"));
    heading(390, QStringLiteral("1.如何测量腹（腰）围"));
    paragraph(410, 140,
              QStringLiteral("    取垂直站立姿势，双足分开25-30厘米，使体重均匀分布，平稳呼吸，用一个没有弹性、最小刻度为1毫米"
                             "的软尺放在右侧腋中线胯骨上缘和第12肋下缘连线的重点（通常是腰部的天然最细部位），沿水平方向围绕腹"
                             "部一周，紧贴而不压迫皮肤进行测量。"),
              black);
    picture(26, 570, 122, QStringLiteral("register_ standing.png"));
    picture(170, 570, 122, QStringLiteral("register_ measurementWaist.png"));
    heading(720, QStringLiteral("2.如何测量臀围"));
    paragraph(740, 60,
              QStringLiteral("    臀部最丰满处的水平围圆线，前经前臀中点，后经后臀中点，侧经侧臀点，它是测量人体臀围长度的基准线。"),
              black);
    ImageView* hip = picture(98, 820, 134, QStringLiteral("register_ measurementHip.png"));
    hip->setObjectName(QStringLiteral("hipPicture"));
    _scrollView->setContentSize(QSize(320, contentHeight + grown));
}
