#include "community/NoticeInfoViewController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"

#include <QLabel>

namespace {

constexpr int kTitleStrip = 30;
constexpr int kBottomMargin = 20;
constexpr int kTextWidth = 300;

} // namespace

QString NoticeInfoViewController::regulationTitle()
{
    return QStringLiteral("互联网电子公告服务管理规定");
}

QString NoticeInfoViewController::noticeText()
{
    const QString indent(2, QChar(0x3000));
    return indent + QStringLiteral("在社区发帖、评论和回复，请遵守上面这部规定以及其他有关的法律法规。") + QLatin1Char('\n')
           + indent + QStringLiteral("规定的全文不随本应用提供，请在国家有关部门公开发布的文本中查阅。") + QLatin1Char('\n')
           + indent + QStringLiteral("不符合规定的内容，社区的管理者可以删除。");
}

NoticeInfoViewController::NoticeInfoViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("NoticeInfoViewController"));
}

void NoticeInfoViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("须知声明"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    const int height = ScreenProfile::height();
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("noticeScrollView"));
    // The page below the navigation bar, so the last line can be scrolled into view.
    m_scrollView->setGeometry(0, 0, 320, height - 64);
    m_scrollView->setBackgroundColor(Qt::white);

    QFont titleFont;
    titleFont.setPixelSize(13);
    QLabel* title = CommonHelp::createLabelWithFrame(QRectF(0, 0, 320, kTitleStrip), regulationTitle(), Qt::black, titleFont,
                                                     m_scrollView->contentView());
    title->setObjectName(QStringLiteral("noticeTitle"));
    title->setAlignment(Qt::AlignCenter);

    QFont bodyFont;
    bodyFont.setPixelSize(12);
    // Five points between lines.
    QString html;
    for (const QString& paragraph : noticeText().split(QLatin1Char('\n')))
        html += QStringLiteral("<p style=\"margin:0; line-height:%1px; white-space:pre-wrap;\">%2</p>")
                    .arg(QFontMetrics(bodyFont).height() + 5)
                    .arg(paragraph.toHtmlEscaped());
    m_body = CommonHelp::createLabelWithFrame(QRectF(10, kTitleStrip, kTextWidth, 0), QString(), Qt::black, bodyFont,
                                              m_scrollView->contentView());
    m_body->setObjectName(QStringLiteral("noticeBody"));
    m_body->setWordWrap(true);
    m_body->setTextFormat(Qt::RichText);
    m_body->setText(html);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int textHeight = m_body->heightForWidth(kTextWidth);
    m_body->setGeometry(10, kTitleStrip, kTextWidth, textHeight);
    m_scrollView->setContentSize(QSize(320, textHeight + kTitleStrip + kBottomMargin));
    m_scrollView->show();
}

void NoticeInfoViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}
