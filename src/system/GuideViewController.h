#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class ImageView;
class QLabel;
class ScrollView;

// One question of the usage guide: its title and the open or closed mark; a tap asks the page
// to open or close its answer.
class GuideView : public QWidget
{
    Q_OBJECT
public:
    explicit GuideView(const QRect& frame, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    ImageView* expandImageView() const { return m_expandImageView; }
    bool haveTaped() const { return m_haveTaped; }
    void setHaveTaped(bool open) { m_haveTaped = open; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    std::function<void(int tag)> guideViewDelagate;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_titleLabel;
    ImageView* m_expandImageView;
    bool m_haveTaped = false;
    int m_tag = 0;
};

// "Telvi助手": twenty questions from the bundle's "guide" list; each opens and closes its answer
// right below it, independently of the others.
class GuideViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit GuideViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    struct Answer {
        QString key;
        int height;
    };
    // The answer of a row tag (1000 to 1019).
    static std::optional<Answer> answerFor(int tag);

    ScrollView* backScrollView() const { return m_backScrollView; }
    QStringList dataSource() const { return m_dataSource; }
    // The rows and open answers in screen order.
    QList<QWidget*> items() const;
    GuideView* row(int tag) const;

    void expand(int tag);

private:
    void getDataSource();
    void addBackScrollView();
    void addEveryRowGuideView();
    void addExplainView(const QString& text, int height, GuideView* row);
    void moveItemsFrom(int index, int dy);

    QStringList m_dataSource;
    ScrollView* m_backScrollView = nullptr;
    QList<QPointer<QWidget>> m_items;
};
