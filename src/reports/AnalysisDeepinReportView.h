#pragma once

#include "reports/DeepAssessmentValues.h"

#include <QWidget>

class BodyTypeGrid;
class DeepIndicatorRow;
class DeepLevelRow;
class DeepStatusButton;
class HeadPortraitView;
class ImageView;
class LinkLabel;
class QImage;
class ScrollView;
class User;

// The deep assessment's one scrolling column on the theme colour: the head with weight, fat and
// skeletal-muscle rate, the weight and muscle control sections; then nutrition, fat and energy
// verdicts; last the body-type grid and the health score with its level.
class AnalysisDeepinReportView : public QWidget
{
    Q_OBJECT
public:
    explicit AnalysisDeepinReportView(const QRect& frame, QWidget* parent = nullptr);

    void setUser(const User& user);
    void setHeadImage(const QImage& image);
    // Fills every section; called once.
    void setResultDic(const DeepAssessmentValues::ResultDic& result);
    void setScrollViewContentSize();

    ScrollView* scrollView() const { return m_scrollView; }
    // "成长分数：85.5 分": the whole points large, the rest smaller, the score in the theme colour.
    void setHealthScoreWithScroe(const QString& score);
    void setScoreLevelWithLevel(int level);

private:
    QWidget* addSection(const QString& name, int top, int height, const QColor& background);
    void addSectionTitle(const QString& title, QWidget* section);
    LinkLabel* addValueBox(const QString& name, const QRect& frame, QWidget* section);
    void createHeadView();
    void createWeightView();
    void createMuscleView();
    void addNuritionView();
    void addFatView();
    void addEnergyView();
    void addFigureView();
    void addHealthAssessment();
    QWidget* addStatusRow(QWidget* section, const QList<DeepStatusButton*>& buttons, const QStringList& captions);

    ScrollView* m_scrollView = nullptr;
    QWidget* m_lastSection = nullptr;
    HeadPortraitView* m_headPortraitView = nullptr;
    LinkLabel* m_weightBtn = nullptr;
    LinkLabel* m_fatBtn = nullptr;
    LinkLabel* m_skeletonBtn = nullptr;
    LinkLabel* m_fatWeightBtn = nullptr;
    LinkLabel* m_weightControlBtn = nullptr;
    LinkLabel* m_fatControlBtn = nullptr;
    LinkLabel* m_muscleControlBtn = nullptr;
    LinkLabel* m_muscletypeBtn = nullptr;
    LinkLabel* m_weightlabel = nullptr;
    LinkLabel* m_musclelabel = nullptr;
    LinkLabel* m_skeletonlabel = nullptr;
    DeepStatusButton* m_proteinBtn = nullptr;
    DeepStatusButton* m_saltBtn = nullptr;
    DeepStatusButton* m_bodyFatBtn = nullptr;
    DeepStatusButton* m_metabolismBtn = nullptr;
    DeepStatusButton* m_bodyAgeBtn = nullptr;
    DeepIndicatorRow* m_BMIView = nullptr;
    DeepIndicatorRow* m_bodyFatSecondView = nullptr;
    DeepLevelRow* m_hipView = nullptr;
    BodyTypeGrid* m_bodyTypeView = nullptr;
    LinkLabel* m_scoreLabel = nullptr;
    ImageView* m_healthlevel = nullptr;
};
