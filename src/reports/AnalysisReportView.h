#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

class Button;
class ImageView;
class QLabel;

// One indicator row of the analysis report: icon, title, value, reminder picture and the button
// that opens the explanation. A tap anywhere on the row acts as a tap on that button.
class AnalysisReportView : public QWidget
{
    Q_OBJECT
public:
    explicit AnalysisReportView(const QRect& frame, QWidget* parent = nullptr);

    ImageView* icon() const { return m_icon; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* dataLabel() const { return m_dataLabel; }
    ImageView* remindIcon() const { return m_remindIcon; }
    Button* expandBtn() const { return m_expandBtn; }

    // Called with the row's button on a tap on either.
    void setExpandHandler(std::function<void(Button*)> handler) { m_expand = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void addOneDataView();

    ImageView* m_icon = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_dataLabel = nullptr;
    ImageView* m_remindIcon = nullptr;
    Button* m_expandBtn = nullptr;
    std::function<void(Button*)> m_expand;
    QPointF m_pressedAt;
    bool m_pressed = false;
};
