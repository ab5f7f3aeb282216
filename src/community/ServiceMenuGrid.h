#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class AnalysisChoiceButton;
class ScrollView;
class QWidget;

// The community's service menu: four picture buttons in a two-by-two grid between grey rules,
// "健身视频", "健身文章", "健身计划" and "健康专家". None of the services is open yet: a tap on a
// button says "服务功能暂未开通". The theme colours titles and pictures each time the page shows.
class ServiceMenuGrid
{
public:
    // The pictures in button order.
    ServiceMenuGrid(QWidget* page, const QStringList& pictures);

    void applyTheme();
    ScrollView* scrollView() const { return m_scrollView; }
    const QList<AnalysisChoiceButton*>& buttons() const { return m_buttons; }

private:
    ScrollView* m_scrollView;
    QList<AnalysisChoiceButton*> m_buttons;
    QStringList m_pictures;
};
