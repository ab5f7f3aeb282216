#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;

// A bar of equally wide option titles with a coloured underline below the chosen one; the
// underline slides to a newly chosen option in 0.25 s. A tap on another option chooses it and
// reports selectedIndexChanged; choosing from code reports nothing.
class OptionBar : public QWidget
{
    Q_OBJECT
public:
    explicit OptionBar(const QStringList& titles, QWidget* parent = nullptr);

    QStringList titles() const { return m_titles; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index, bool animated = false);

    // The theme's tint, followed as it changes, unless one was set.
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    QRect optionRect(int index) const;
    // Where the underline lies (at rest: under the chosen option).
    QWidget* underline() const { return m_underline; }
    QLabel* titleLabel(int index) const { return m_labels.value(index); }

    static constexpr int underlineHeight = 2;

signals:
    void selectedIndexChanged(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect underlineRect(int index) const;
    void restyle();

    QStringList m_titles;
    QList<QLabel*> m_labels;
    QWidget* m_underline;
    int m_selected = 0;
    QColor m_tint;
    QColor m_textColor = QColor(102, 102, 102);
};
