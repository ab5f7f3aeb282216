#include "reports/AnalysisReportViewController.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/StatusBar.h"
#include "reports/AnalysisReportView.h"
#include "reports/IndicatorExplanation.h"
#include "reports/ReportRows.h"
#include "reports/ReportScore.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

QColor reportThemeColor()
{
    return ThemeColor::gloablTextColor();
}

QLabel* label(const QRectF& frame, const QString& text, const QColor& color, qreal size, QWidget* parent)
{
    return CommonHelp::createLabelWithFrame(frame, text, color, AppFont::font(size), parent);
}

const QString kStatement = QStringLiteral(
    "注：所有建议是基于BIA（人体生物阻抗测试）测量指标给予良好生活习惯的指引，不作为医学上面的诊断，"
    "如需要医学上的诊断请咨询专业的医生。");

} // namespace

AnalysisReportViewController::AnalysisReportViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("AnalysisReportViewController"));
    setTitle(Localizable::text(QStringLiteral("AnalysisReportViewController_title")));
}

AnalysisReportViewController::~AnalysisReportViewController() = default;

void AnalysisReportViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    m_age = CommonHelp::getUserAgeWithBirthday(m_inputs.user(ReportInputs::Birthday));
    m_judging = std::make_unique<IndicatorJudging>(m_inputs, m_age);
    addScrollView();
    addHeadPortraitImageView();
    addScoreLabelAndCaptionsLabel();
    addSection(QStringLiteral("AD"), m_judging->advanced());
    addSection(QStringLiteral("NO"), m_judging->unStandard());
    addSection(QStringLiteral("YES"), m_judging->standard());
    addTheStatement();
}

QList<AnalysisReportView*> AnalysisReportViewController::rows() const
{
    QList<AnalysisReportView*> list;
    for (const QPointer<QWidget>& view : m_sheet)
        if (auto* row = qobject_cast<AnalysisReportView*>(view.data()))
            list << row;
    return list;
}

void AnalysisReportViewController::addToSheet(QWidget* view)
{
    view->show();
    m_sheet.append(view);
}

void AnalysisReportViewController::addScrollView()
{
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("reportScrollView"));
    m_scrollView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::height() - 64);
    PageBackground::fill(m_scrollView);
    PageBackground::fill(m_scrollView->contentView());
    m_baseContentHeight = ReportRows::baseContentHeight(m_judging->scaleType(), m_age, m_judging->ratioFloatHeight());
    m_scrollView->setContentSize(QSize(ScreenProfile::width, m_baseContentHeight));
    m_scrollView->show();
}

void AnalysisReportViewController::addHeadPortraitImageView()
{
    QWidget* sheet = m_scrollView->contentView();
    auto* head = new ImageView(sheet);
    head->setObjectName(QStringLiteral("headPortraitImageView"));
    head->setGeometry(20, 10, 98, 98);
    head->setContentMode(ImageView::ContentMode::AspectFill);
    head->setCornerRadius(49);
    head->setMasksToBounds(true);
    head->setBorderWidth(1);
    head->setBorderColor(Qt::white);
    const QImage fallback = ImageLibrary::imageNamed(m_inputs.isMale() ? QStringLiteral("common_headPortrait_male.png")
                                                                       : QStringLiteral("common_headPortrait_female.png"));
    const QString avatar = m_inputs.user(ReportInputs::Avatar);
    if (!avatar.startsWith(QLatin1String("http"))) {
        const QImage own = avatar.isEmpty() ? QImage() : QImage(AppHome::documentFilePath(avatar));
        head->setImage(own.isNull() ? fallback : own);
    } else if (avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg"))) {
        head->setImageWithURL(QUrl(avatar), ImageLibrary::imageNamed(QStringLiteral("common_load_Default.png")),
                              ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    } else {
        head->setImage(fallback);
    }
    addToSheet(head);
}

void AnalysisReportViewController::addScoreLabelAndCaptionsLabel()
{
    QWidget* sheet = m_scrollView->contentView();
    const double score = NumberText::doubleValue(m_inputs.score);
    const ReportScore::Band band = ReportScore::bandFor(score, m_inputs.isMale());
    const ReportScore::Split split = ReportScore::split(m_inputs.score);
    const qreal shift = score == 0 ? 5 : 0;

    QLabel* large = label(QRectF(128 - shift, 10, 60, 49), split.large, band.colour, 40, sheet);
    large->setObjectName(QStringLiteral("scoreLabel"));
    large->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addToSheet(large);
    QLabel* small = label(QRectF(188 - shift, 30.5, 80, 24.5), split.small + Localizable::text(QStringLiteral("score")),
                          band.colour, 20, sheet);
    small->setObjectName(QStringLiteral("smallScoreLabel"));
    addToSheet(small);
    QLabel* caption = label(QRectF(large->x(), 54, 320 - large->x() - 10, 40), Localizable::text(band.captionKey),
                            reportThemeColor(), 15, sheet);
    caption->setObjectName(QStringLiteral("captionLabel"));
    caption->setWordWrap(true);
    addToSheet(caption);

    auto* ring = new RoundProgressView(sheet);
    ring->setObjectName(QStringLiteral("scoreRing"));
    ring->setGeometry(19, 9, 100, 100);
    ring->setTrackTintColor(Qt::white);
    ring->setTintColor(score == 0 ? QColor(Qt::white) : band.colour);
    ring->setLineWidth(10);
    // The ring counts whole points: 86.5 fills 86 of 100.
    ring->setProgress(int(score) / 100.0);
    // It lies over the portrait's edge, a band 10 points wide around a smaller head.
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    addToSheet(ring);
}

double AnalysisReportViewController::headerY(const QString& sign) const
{
    const int advancedRows = m_judging->advanced().size();
    if (sign == QLatin1String("AD"))
        return 118;
    if (sign == QLatin1String("NO"))
        return advancedRows == 0 ? 118 : advancedRows == 1 ? 193 : 238;
    if (!m_judging->unStandard().isEmpty())
        return m_standardHeaderY;
    if (advancedRows == 0)
        return 128;
    if (!IndicatorJudging::isShortOrderAge(m_age)) {
        const int type = m_judging->scaleType();
        if (type == 5 || type == 10)
            return 188;
        if (type == 2)
            return 238;
    }
    return m_standardHeaderY;
}

void AnalysisReportViewController::addSection(const QString& sign, const QList<IndicatorEntry>& entries)
{
    if (entries.isEmpty())
        return;
    addHeadWithStandardSign(sign);
    AnalysisReportView* last = nullptr;
    for (int i = 0; i < entries.size(); ++i) {
        last = addAnalysisViewWithArray(entries, i);
        const QString key = entries.at(i).key;
        const bool inBand = sign == QLatin1String("YES");
        if (sign == QLatin1String("NO")) {
            const QImage reminder = ImageLibrary::imageNamed(ReportRows::unStandardReminderImage(key, m_judging->texts()));
            last->remindIcon()->setImage(reminder);
            const QSizeF size = ImageLibrary::pointSize(reminder);
            const QPoint centre = last->remindIcon()->geometry().center();
            last->remindIcon()->setGeometry(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2,
                                                   size.width(), size.height()).toRect());
        } else if (inBand) {
            last->remindIcon()->setImage(
                ImageLibrary::imageNamed(QStringLiteral("analysisReport_remindIcon_standard.png")));
        }
        last->setExpandHandler([this](Button* button) { expand(button); });
        addToSheet(last);
    }
    if (sign != QLatin1String("YES"))
        m_standardHeaderY = last->geometry().bottom() + 1 + 10;
}

void AnalysisReportViewController::addHeadWithStandardSign(const QString& sign)
{
    struct Header {
        const char* mark;
        const char* titleKey;
        int titleWidth;
        qsizetype count;
        QColor countColour;
    };
    const Header header = sign == QLatin1String("AD")
                              ? Header{"analysisReport_advancedMark.png", "AnalysisReportViewController_VIPindex", 60,
                                       m_judging->advanced().size(), QColor(255, 0, 0)}
                          : sign == QLatin1String("NO")
                              ? Header{"analysisReport_unStandardMark.png", "AnalysisReportViewController_badIndex", 135,
                                       m_judging->unStandard().size(), QColor(255, 163, 61)}
                              : Header{"analysisReport_standardMark.png", "AnalysisReportViewController_goodIndex", 126,
                                       m_judging->standard().size(), QColor(85, 193, 50)};
    m_standardHeaderY = headerY(sign);
    m_header = new ImageView(ImageLibrary::imageNamed(QStringLiteral("analysisReport_header.png")),
                             m_scrollView->contentView());
    m_header->setObjectName(QStringLiteral("header") + sign);
    m_header->setGeometry(QRectF(0, m_standardHeaderY, 320, 26).toRect());
    CommonHelp::createImageViewWithFrame(QRectF(3, 1.5, 23, 23), QString::fromLatin1(header.mark), m_header);
    QLabel* title = label(QRectF(3 + 23 + 2, 5, header.titleWidth, 16),
                          Localizable::text(QString::fromLatin1(header.titleKey)), Qt::black, 13, m_header);
    title->setObjectName(QStringLiteral("headerTitle"));
    const bool wide = m_judging->unStandard().size() >= 10 || m_judging->standard().size() >= 10;
    QLabel* count = label(QRectF(title->geometry().right() + 1, 2, wide ? 30 : 15, 22),
                          QString::number(header.count), header.countColour, 25, m_header);
    count->setObjectName(QStringLiteral("headerCount"));
    label(QRectF(count->geometry().right() + 1 + 5, 5, 15, 16), Localizable::text(QStringLiteral("index")), Qt::black,
          13, m_header);
    addToSheet(m_header);
}

AnalysisReportView* AnalysisReportViewController::addAnalysisViewWithArray(const QList<IndicatorEntry>& entries,
                                                                          int index)
{
    const IndicatorEntry& entry = entries.at(index);
    auto* row = new AnalysisReportView(QRect(0, m_header->geometry().bottom() + 1 + 45 * index, 320, 40),
                                       m_scrollView->contentView());
    row->setObjectName(QStringLiteral("row_") + entry.key);
    row->icon()->setImage(ImageHelpers::imageWithLuminosityColor(
        ImageLibrary::imageNamed(QStringLiteral("analysisReport_%1.png").arg(entry.key)), reportThemeColor()));
    row->titleLabel()->setText(entry.titleName);

    if (ReportRows::isEstimated(m_judging->scaleType(), entry.key)) {
        const int w = QFontMetrics(AppFont::font(15)).boundingRect(QRect(0, 0, 260, 2000), Qt::TextWordWrap,
                                                                    entry.titleName).width();
        ImageView* mark = CommonHelp::createImageViewWithFrame(QRectF(w + 55, 12.5, 15, 15),
                                                               QString(), row);
        mark->setObjectName(QStringLiteral("exclamationMark"));
        mark->setImage(ImageHelpers::imageWithLuminosityColor(
            ImageLibrary::imageNamed(QStringLiteral("analysisReport_exclamationMark.png")), reportThemeColor()));
    }

    if (entry.key == QLatin1String("bodyType") || entry.key == QLatin1String("toFatWeight")) {
        QColor background(89, 184, 23);
        QString text = m_judging->texts().toFatWeight + QStringLiteral("kg");
        if (entry.key == QLatin1String("bodyType")) {
            text = m_judging->texts().bodyType;
            auto named = [&text](std::initializer_list<const char*> keys) {
                for (const char* key : keys)
                    if (text == Localizable::text(QString::fromLatin1(key)))
                        return true;
                return false;
            };
            if (named({"fit", "noSport", "fitMuscle"}))
                background = QColor(151, 88, 160);
            else if (named({"hiddenFat", "moreFat", "bigFat"}))
                background = QColor(255, 192, 40);
        }
        QLabel* badge = label(QRectF(170, 10, 100, 20), text, Qt::white, 13, row);
        badge->setObjectName(QStringLiteral("badge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 10px;").arg(background.name()));
    } else {
        row->dataLabel()->setText(ReportRows::dataText(entry));
    }
    return row;
}

int AnalysisReportViewController::bottomOfLastSheetView() const
{
    for (auto it = m_sheet.crbegin(); it != m_sheet.crend(); ++it)
        if (*it)
            return (*it)->geometry().bottom() + 1;
    return 0;
}

void AnalysisReportViewController::addTheStatement()
{
    const int bottom = bottomOfLastSheetView();
    // The sheet ends below the statement; never shorter than the scale's own page height.
    m_baseContentHeight = qMax(m_baseContentHeight, bottom + 95);
    QLabel* statement = label(QRectF(10, bottom + 5, 300, 90), QString(), Qt::black, 13, m_scrollView->contentView());
    statement->setObjectName(QStringLiteral("statementLabel"));
    statement->setWordWrap(true);
    statement->setTextFormat(Qt::RichText);  // for the line height
    statement->setText(QStringLiteral("<div style=\"line-height: 140%;\">%1</div>").arg(kStatement.toHtmlEscaped()));
    CommonHelp::createViewWithFrame(QRectF(-5, 10, 310, 1), QColor(223, 223, 223), statement);
    addToSheet(statement);
    updateContentSize();
}

void AnalysisReportViewController::updateContentSize()
{
    const int panel = m_showView ? m_showView->height() : 0;
    m_scrollView->setContentSize(QSize(ScreenProfile::width, m_baseContentHeight + panel));
}

void AnalysisReportViewController::closePanel()
{
    if (!m_showView)
        return;
    if (m_currentExpandBtn)
        m_currentExpandBtn->setImage(ImageLibrary::imageNamed(QStringLiteral("analysisReport_expand.png")));
    const int at = m_sheet.indexOf(m_showView);
    const int height = m_showView->height();
    for (int i = at + 1; i < m_sheet.size(); ++i)
        if (m_sheet.at(i))
            m_sheet.at(i)->move(m_sheet.at(i)->x(), m_sheet.at(i)->y() - height);
    m_sheet.removeAt(at);
    m_showView->deleteLater();
    m_showView = nullptr;
}

void AnalysisReportViewController::expand(Button* button)
{
    auto* row = qobject_cast<AnalysisReportView*>(button ? button->parentWidget() : nullptr);
    if (!row)
        return;
    const bool sameRow = m_currentExpandBtn == button;
    closePanel();
    if (sameRow) {
        m_currentExpandBtn = nullptr;
        updateContentSize();
        return;
    }
    m_currentExpandBtn = button;
    addShowViewWithLastView(row);
    const int at = m_sheet.indexOf(row);
    for (int i = at + 1; i < m_sheet.size(); ++i)
        if (m_sheet.at(i))
            m_sheet.at(i)->move(m_sheet.at(i)->x(), m_sheet.at(i)->y() + m_showView->height());
    m_sheet.insert(at + 1, m_showView);
    m_showView->stackUnder(row);
    m_showView->show();
    button->setImage(ImageLibrary::imageNamed(QStringLiteral("analysisReport_packup.png")));
    updateContentSize();
}

void AnalysisReportViewController::addShowViewWithLastView(AnalysisReportView* row)
{
    const QString key = row->objectName().mid(QStringLiteral("row_").size());
    const ExplanationPanel content = IndicatorExplanation::panelFor(key, m_judging->texts(), m_inputs.isMale());
    auto* panel = new ImageView(ImageLibrary::imageNamed(QStringLiteral("analysisReport_expandBackView.png")),
                                m_scrollView->contentView());
    panel->setObjectName(QStringLiteral("showView"));
    panel->setGeometry(0, row->geometry().bottom() + 1, 320, content.height);
    if (content.barWidth > 0) {
        const QRectF barFrame(160 - content.barWidth / 2.0, 30, content.barWidth, 20);
        CommonHelp::createImageViewWithFrame(barFrame, content.barImage, panel)->setObjectName(QStringLiteral("gradeBar"));
        const QStringList bounds = ReportRows::boundaryLabels(key, m_judging->texts());
        const qreal step = qreal(content.barWidth) / content.bands;
        for (int k = 1; k <= bounds.size(); ++k) {
            QLabel* bound = label(QRectF(barFrame.left() + k * step - 30, barFrame.top() - 10 + 2 - 10, 60, 20),
                                  bounds.at(k - 1), Qt::black, key == QLatin1String("weight") ? 9 : 10, panel);
            bound->setObjectName(QStringLiteral("boundLabel"));
            bound->setAlignment(Qt::AlignCenter);
        }
        // The mark stands over the middle of the value's band, its foot just above the bar.
        const qreal lift = key == QLatin1String("weight") ? 3 : 2;
        ImageView* mark = CommonHelp::createImageViewWithFrame(
            QRectF(160 + content.markOffset - 4, barFrame.top() - 5.5 - lift - 5.5, 8, 11), content.markImage(), panel);
        mark->setObjectName(QStringLiteral("gradeMark"));
    }
    if (key == QLatin1String("bodyType")) {
        ImageView* figure = CommonHelp::createImageViewWithFrame(QRectF(20, 18, 26, 54), content.figureImage, panel);
        figure->setObjectName(QStringLiteral("bodyTypeFigure"));
        QLabel* badge = label(QRectF(50, 30, 95, 30), m_judging->texts().bodyType, Qt::white, 13, panel);
        badge->setObjectName(QStringLiteral("bodyTypeBadge"));
        badge->setAlignment(Qt::AlignCenter);
        if (content.badgeColour.isValid())
            badge->setStyleSheet(
                QStringLiteral("background-color: %1; border-radius: 10px;").arg(content.badgeColour.name()));
    }
    if (content.textFrame.isValid()) {
        QFont font;
        font.setPixelSize(content.fontSize);
        QLabel* explanation = CommonHelp::createLabelWithFrame(content.textFrame, content.text, Qt::black, font, panel);
        explanation->setObjectName(QStringLiteral("explanationLabel"));
        explanation->setWordWrap(true);
        explanation->setAlignment((content.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (content.unstandardReminder)
        row->remindIcon()->setImage(ImageLibrary::imageNamed(QStringLiteral("analysisReport_remindIcon_unstandard.png")));
    m_showView = panel;
}
