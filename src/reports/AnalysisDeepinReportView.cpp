#include "reports/AnalysisDeepinReportView.h"

#include "community/rules/User.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/ScrollView.h"
#include "reports/BodyTypeGrid.h"
#include "reports/DeepIndicatorRow.h"
#include "reports/DeepLevelRow.h"
#include "reports/DeepStatusButton.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/HeadPortraitView.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QColor themeColor()
{
    return ThemeColor::gloablTextColor();
}

LinkLabel* richLabel(const QRect& frame, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new LinkLabel(parent);
    label->setGeometry(frame);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, colour);
    label->setPalette(colors);
    label->setFont(AppFont::font(13));
    label->setText(text);
    label->show();
    return label;
}

// The part before the first separator in the title font at 13, the part after it at 15.
void styleAroundSeparator(LinkLabel* label, const QString& separator, const QFont& before, const QFont& after)
{
    const QString text = label->text();
    const int at = int(text.indexOf(separator));
    if (at < 0)
        return;
    label->addFont(before, 0, at);
    label->addFont(after, at + int(separator.size()), int(text.size()) - at - int(separator.size()));
}

// The value (and its plus sign) at 15 points, the unit at 13; "无需控制" at 12.
void styleControlValue(LinkLabel* label, const QString& value)
{
    if (value.isNull()) {
        label->addFont(AppFont::font(12), 0, int(label->text().size()));
        return;
    }
    QFont large = QFont(label->font());
    large.setPixelSize(15);
    QFont small = large;
    small.setPixelSize(13);
    const int zoom = int(value.size()) + (label->text().contains(QLatin1Char('+')) ? 1 : 0);
    label->addFont(large, 0, zoom);
    label->addFont(small, zoom, int(label->text().size()) - zoom);
}

} // namespace

AnalysisDeepinReportView::AnalysisDeepinReportView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("deepScrollView"));
    m_scrollView->setGeometry(0, 0, 320, height());
    PageBackground::fill(m_scrollView, themeColor());
    PageBackground::fill(m_scrollView->contentView(), themeColor());
    m_scrollView->setContentSize(QSize(320, 1512));
    createHeadView();
    createWeightView();
    createMuscleView();
    addNuritionView();
    addFatView();
    addEnergyView();
    addFigureView();
    addHealthAssessment();
    // White below the last section, seen only when the column is pulled past its end.
    CommonHelp::createViewWithFrame(QRectF(0, m_lastSection->geometry().bottom() + 1, 320, 500), Qt::white,
                                    m_scrollView->contentView())
        ->lower();
    setScrollViewContentSize();
}

QWidget* AnalysisDeepinReportView::addStatusRow(QWidget* section, const QList<DeepStatusButton*>& buttons,
                                                const QStringList& captions)
{
    // Inset 40 on both sides; the buttons and their captions share the width equally.
    QWidget* row = CommonHelp::createViewWithFrame(QRectF(40, 40, 240, section->height() - 40), Qt::transparent, section);
    const int cell = 240 / int(buttons.size());
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->setParent(row);
        buttons.at(i)->setGeometry(cell * i, 20, cell, 40);
        buttons.at(i)->show();
        QLabel* caption = CommonHelp::createLabelWithFrame(QRectF(cell * i, 20 + 40 + 5, cell, 20), captions.at(i),
                                                           Qt::black, AppFont::font(12), row);
        caption->setObjectName(QStringLiteral("statusCaption"));
        caption->setAlignment(Qt::AlignCenter);
    }
    return row;
}

void AnalysisDeepinReportView::addNuritionView()
{
    QWidget* section = addSection(QStringLiteral("nuritionView"), m_lastSection->geometry().bottom() + 1, 140, Qt::white);
    addSectionTitle(QStringLiteral("营养状况"), section);
    m_proteinBtn = new DeepStatusButton(QStringLiteral("缺乏"), QStringLiteral("过量"));
    m_proteinBtn->setObjectName(QStringLiteral("proteinBtn"));
    m_saltBtn = new DeepStatusButton(QStringLiteral("缺乏"), QStringLiteral("过量"));
    m_saltBtn->setObjectName(QStringLiteral("saltBtn"));
    m_bodyFatBtn = new DeepStatusButton(QStringLiteral("缺乏"), QStringLiteral("过量"));
    m_bodyFatBtn->setObjectName(QStringLiteral("bodyFatBtn"));
    addStatusRow(section, {m_proteinBtn, m_saltBtn, m_bodyFatBtn},
                 {QStringLiteral("蛋白质"), QStringLiteral("无机盐"), QStringLiteral("脂肪")});
}

void AnalysisDeepinReportView::addFatView()
{
    QWidget* section = addSection(QStringLiteral("fatView"), m_lastSection->geometry().bottom() + 1, 200, Qt::white);
    addSectionTitle(QStringLiteral("肥胖状况"), section);
    m_BMIView = new DeepIndicatorRow(QStringLiteral("BMI："), {QStringLiteral("低"), QStringLiteral("标准"), QStringLiteral("高")},
                                     QRect(48, 60, 272, 30), section);
    m_BMIView->setObjectName(QStringLiteral("BMIView"));
    m_bodyFatSecondView = new DeepIndicatorRow(QStringLiteral("体脂肪："),
                                               {QStringLiteral("低"), QStringLiteral("正常"), QStringLiteral("高")},
                                               QRect(48, 105, 272, 30), section);
    m_bodyFatSecondView->setObjectName(QStringLiteral("bodyFatSecondView"));
    m_hipView = new DeepLevelRow(QStringLiteral("腰臀围类型："),
                                 {QStringLiteral("梨型"), QStringLiteral("正常"), QStringLiteral("苹果型")},
                                 QRect(48, 145, 272, 30), section);
    m_hipView->setObjectName(QStringLiteral("hipView"));
}

void AnalysisDeepinReportView::addEnergyView()
{
    QWidget* section = addSection(QStringLiteral("energyView"), m_lastSection->geometry().bottom() + 1, 140, Qt::white);
    addSectionTitle(QStringLiteral("能量消耗状况"), section);
    m_metabolismBtn = new DeepStatusButton(QStringLiteral("低"), QStringLiteral("过量"));
    m_metabolismBtn->setObjectName(QStringLiteral("metabolismBtn"));
    m_bodyAgeBtn = new DeepStatusButton(QStringLiteral("缺乏"), QStringLiteral("高"));
    m_bodyAgeBtn->setObjectName(QStringLiteral("bodyAgeBtn"));
    addStatusRow(section, {m_metabolismBtn, m_bodyAgeBtn}, {QStringLiteral("基础代谢量"), QStringLiteral("身体年龄")});
}

void AnalysisDeepinReportView::addFigureView()
{
    QWidget* section = addSection(QStringLiteral("figureView"), m_lastSection->geometry().bottom() + 1, 305, Qt::white);
    addSectionTitle(QStringLiteral("体型判断"), section);
    const int side = 3 * BodyTypeGrid::cellSize;
    m_bodyTypeView = new BodyTypeGrid(QRect((320 - side) / 2, 40 + 5, side, 245), section);
    m_bodyTypeView->setObjectName(QStringLiteral("bodyTypeView"));
}

void AnalysisDeepinReportView::addHealthAssessment()
{
    QWidget* section = addSection(QStringLiteral("healthAssessment"), m_lastSection->geometry().bottom() + 1, 150, Qt::white);
    addSectionTitle(QStringLiteral("健康评估"), section);
    m_scoreLabel = richLabel(QRect(48, 50, 320 - 48, 40), QString(), Qt::black, section);
    m_scoreLabel->setObjectName(QStringLiteral("scoreLabel"));
    m_healthlevel = CommonHelp::createImageViewWithFrame(QRectF(48 + 130, 50 - 10, 100, 100), QString(), section);
    m_healthlevel->setObjectName(QStringLiteral("healthlevel"));
    m_healthlevel->setContentMode(ImageView::ContentMode::AspectFit);
}

void AnalysisDeepinReportView::setHealthScoreWithScroe(const QString& score)
{
    const QString text = QStringLiteral("成长分数：%1 分").arg(score);
    m_scoreLabel->setFont(AppFont::font(13));
    m_scoreLabel->setText(text);
    const int n = int(text.size());
    const int colon = int(text.indexOf(QStringLiteral("：")));
    int point = int(text.indexOf(QLatin1Char('.')));
    // A score always carries its decimals; without them the whole number is the large part.
    if (point < 0)
        point = int(text.indexOf(QLatin1Char(' ')));
    m_scoreLabel->addColor(themeColor(), colon + 1, n - colon - 1);
    m_scoreLabel->addFont(AppFont::font(13), 0, colon + 1);
    m_scoreLabel->addFont(AppFont::font(40), colon + 1, point - colon - 1);
    m_scoreLabel->addFont(AppFont::font(20), point + 1, n - point - 1);
}

void AnalysisDeepinReportView::setScoreLevelWithLevel(int level)
{
    m_healthlevel->setImage(ImageLibrary::imageNamed(QStringLiteral("deepinReport_health_assessment_level_%1").arg(level)));
}

QWidget* AnalysisDeepinReportView::addSection(const QString& name, int top, int height, const QColor& background)
{
    QWidget* section = CommonHelp::createViewWithFrame(QRectF(0, top, 320, height), background, m_scrollView->contentView());
    section->setObjectName(name);
    m_lastSection = section;
    return section;
}

void AnalysisDeepinReportView::addSectionTitle(const QString& title, QWidget* section)
{
    CommonHelp::createViewWithFrame(QRectF(0, 15, 5, 20), themeColor(), section);
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(20, 10, 300, 30), title, Qt::black, AppFont::font(13), section);
    label->setObjectName(QStringLiteral("sectionTitle"));
}

LinkLabel* AnalysisDeepinReportView::addValueBox(const QString& name, const QRect& frame, QWidget* section)
{
    ImageView* back = CommonHelp::createImageViewWithFrame(QRectF(frame.x() + 3, frame.y(), frame.width() - 6, frame.height()),
                                                           QString(), section);
    back->setImage(ImageHelpers::imageWithTintColor(
        ImageLibrary::imageNamed(QStringLiteral("deepinReport_weight_btn_bg.png")), themeColor()));
    LinkLabel* label = richLabel(frame, QString(), Qt::white, section);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppFont::font(12));
    return label;
}

void AnalysisDeepinReportView::createHeadView()
{
    QWidget* head = addSection(QStringLiteral("headView"), 0, 160, themeColor());
    m_headPortraitView = new HeadPortraitView(QRectF(122.5, 20, 75, 75), head);
    m_headPortraitView->setHeadPortraitType(3);
    m_headPortraitView->show();
    LinkLabel** figures[] = {&m_weightBtn, &m_fatBtn, &m_skeletonBtn};
    const char* titles[] = {"体重\n", "脂肪率\n", "骨骼肌率\n"};
    const char* names[] = {"weightBtn", "fatBtn", "skeletonBtn"};
    for (int i = 0; i < 3; ++i) {
        const int left = i * 107 + 1;
        QWidget* separator = CommonHelp::createViewWithFrame(QRectF(left - 1, 115, 1, 20), Qt::white, head);
        separator->setVisible(i > 0);
        *figures[i] = richLabel(QRect(left, 105, 106, 40), QString::fromUtf8(titles[i]), Qt::white, head);
        (*figures[i])->setObjectName(QString::fromLatin1(names[i]));
        (*figures[i])->setAlignment(Qt::AlignCenter);
        (*figures[i])->setLineSpacing(5);
    }
}

void AnalysisDeepinReportView::createWeightView()
{
    QWidget* weight = addSection(QStringLiteral("weightView"), 160, 145, Qt::white);
    addSectionTitle(QStringLiteral("体重控制"), weight);
    LinkLabel** boxes[] = {&m_fatWeightBtn, &m_weightControlBtn, &m_fatControlBtn, &m_muscleControlBtn};
    const char* names[] = {"fatWeightBtn", "weightControlBtn", "fatControlBtn", "muscleControlBtn"};
    const char* captions[] = {"脂肪重量", "体重控制", "脂肪控制", "肌肉控制"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = addValueBox(QString::fromLatin1(names[i]), QRect(10 + 75 * i, 55, 75, 40), weight);
        QLabel* caption = CommonHelp::createLabelWithFrame(QRectF(10 + 75 * i, 105, 75, 20), QString::fromUtf8(captions[i]),
                                                           Qt::black, AppFont::font(12), weight);
        caption->setAlignment(Qt::AlignCenter);
    }
}

void AnalysisDeepinReportView::createMuscleView()
{
    QWidget* muscle = addSection(QStringLiteral("muscleView"), 305, 180, Qt::white);
    addSectionTitle(QStringLiteral("肌肉控制"), muscle);
    ImageView* disc = CommonHelp::createImageViewWithFrame(QRectF(20, 60, 100, 100), QString(), muscle);
    disc->setImage(ImageHelpers::imageWithTintColor(
        ImageLibrary::imageNamed(QStringLiteral("deepinReport_muscle_status_bg.png")), themeColor()));
    m_muscletypeBtn = richLabel(QRect(20, 60, 100, 100), QString(), themeColor(), muscle);
    m_muscletypeBtn->setObjectName(QStringLiteral("muscletypeBtn"));
    m_muscletypeBtn->setAlignment(Qt::AlignCenter);
    LinkLabel** labels[] = {&m_weightlabel, &m_musclelabel, &m_skeletonlabel};
    const char* titles[] = {"体重：", "肌肉量：", "骨骼肌率："};
    const char* names[] = {"weightlabel", "musclelabel", "skeletonlabel"};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = richLabel(QRect(125, 51 + 33 * i, 200, 33), QString::fromUtf8(titles[i]), Qt::black, muscle);
        (*labels[i])->setObjectName(QString::fromLatin1(names[i]));
        (*labels[i])->setFont(AppFont::font(12));
        (*labels[i])->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void AnalysisDeepinReportView::setUser(const User& user)
{
    m_headPortraitView->setUser(user);
}

void AnalysisDeepinReportView::setHeadImage(const QImage& image)
{
    m_headPortraitView->headPortrait()->setImage(image);
}

void AnalysisDeepinReportView::setResultDic(const DeepAssessmentValues::ResultDic& v)
{
    QFont figure;
    figure.setPixelSize(15);
    auto append = [](LinkLabel* label, const QString& more) { label->setText(label->text() + more); };
    append(m_weightBtn, v.value(QStringLiteral("weight")) + QStringLiteral("kg"));
    append(m_fatBtn, v.value(QStringLiteral("bodyfat")) + QStringLiteral("%"));
    append(m_skeletonBtn, v.value(QStringLiteral("muscle")) + QStringLiteral("%"));
    for (LinkLabel* label : {m_weightBtn, m_fatBtn, m_skeletonBtn})
        styleAroundSeparator(label, QStringLiteral("\n"), AppFont::font(13), figure);

    const QString fatWeight = v.value(QStringLiteral("fatWeight"));
    m_fatWeightBtn->setText(fatWeight + QStringLiteral("kg"));
    styleControlValue(m_fatWeightBtn, fatWeight);
    const std::pair<LinkLabel*, const char*> controls[] = {
        {m_weightControlBtn, "weightControl"}, {m_fatControlBtn, "fatControl"}, {m_muscleControlBtn, "muscaleControl"}};
    for (const auto& [label, key] : controls) {
        const QString value = v.contains(QLatin1String(key)) ? v.value(QLatin1String(key)) : QString();
        label->setText(DeepAssessmentValues::controlText(value, QStringLiteral("kg")));
        styleControlValue(label, value);
    }

    append(m_weightlabel, v.value(QStringLiteral("weight")) + QStringLiteral("kg"));
    append(m_musclelabel, v.value(QStringLiteral("muscleMass")) + QStringLiteral("kg"));
    append(m_skeletonlabel, v.value(QStringLiteral("muscle")) + QStringLiteral("%"));
    QFont plain;
    plain.setPixelSize(13);
    for (LinkLabel* label : {m_weightlabel, m_musclelabel, m_skeletonlabel})
        styleAroundSeparator(label, QStringLiteral("："), AppFont::font(12), plain);
    m_muscletypeBtn->setText(v.value(QStringLiteral("muscleType")));

    auto level = [&v](const char* key) { return NumberText::intValue(v.value(QLatin1String(key))); };
    m_proteinBtn->setStatus(level("proteinType"));
    m_saltBtn->setStatus(level("saltType"));
    m_bodyFatBtn->setStatus(level("bodyFatType"));
    m_BMIView->setType(level("BMIType"));
    m_bodyFatSecondView->setType(level("bodyFatType"));
    m_hipView->setLevel(level("hipType"));
    m_metabolismBtn->setStatus(level("baselMetabolicRateType"));
    m_bodyAgeBtn->setStatus(level("bodyAgeType"));
    m_bodyTypeView->setBodyType(level("bodyType"));
    setHealthScoreWithScroe(v.value(QStringLiteral("healthScore")));
    setScoreLevelWithLevel(level("healthLevel"));
}

void AnalysisDeepinReportView::setScrollViewContentSize()
{
    if (m_lastSection)
        m_scrollView->setContentSize(QSize(320, m_lastSection->geometry().bottom() + 1 + 10));
}
