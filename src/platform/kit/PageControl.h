#pragma once

#include <QColor>
#include <QWidget>

// The row of page dots under a paged view; the current page's dot in its own colour.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);

    QColor pageIndicatorTintColor() const { return m_dotColor; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return m_currentDotColor; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    static constexpr int dotDiameter = 7;
    static constexpr int dotSpacing = 9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pages = 0;
    int m_current = 0;
    QColor m_dotColor = QColor(255, 255, 255, 128);
    QColor m_currentDotColor = Qt::white;
};
