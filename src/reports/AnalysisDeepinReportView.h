#pragma once

#include "reports/DeepAssessmentValues.h"

#include <QWidget>

class HeadPortraitView;
class LinkLabel;
class QImage;
class ScrollView;
class User;

// The deep assessment's one scrolling column on the theme colour: the head with weight, fat and
// skeletal-muscle rate, then the weight control and the muscle control sections.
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

private:
    QWidget* addSection(const QString& name, int top, int height, const QColor& background);
    void addSectionTitle(const QString& title, QWidget* section);
    LinkLabel* addValueBox(const QString& name, const QRect& frame, QWidget* section);
    void createHeadView();
    void createWeightView();
    void createMuscleView();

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
};
