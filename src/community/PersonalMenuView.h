#pragma once

#include "platform/kit/ScrollView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// The community home's personal menu: a column of entries that slides in from the right edge
// over the page. Any tap on it closes it; a tap on an entry's row chooses that entry first.
class PersonalMenuView : public QWidget, private ScrollViewDelegate
{
    Q_OBJECT
public:
    // "好友动态", "我的话题", "我的收藏", "我要加盟", "须知声明" and a blank sixth row.
    static const QStringList& entries();
    static constexpr int slideMilliseconds = 250;

    // `redPoint`: friends have news (the first row shows the point). `height` is the screen's.
    PersonalMenuView(bool redPoint, int height, QWidget* parent = nullptr);

    ScrollView* column() const { return m_column; }
    void slideIn();
    // Slides out, then deletes itself.
    void slideOut();
    bool isClosing() const { return m_closing; }

signals:
    void rowChosen(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(int row, bool redPoint);
    void tapAt(const QPointF& pointInMenu);
    void scrollViewTapped(ScrollView* scrollView) override;

    ScrollView* m_column;
    QPointF m_columnPress;
    bool m_pressed = false;
    bool m_closing = false;
};
