#pragma once

#include <QWidget>

class QPushButton;
class TextField;

// A rounded search field with a placeholder and, while it is edited, a "取消" button that clears
// and leaves it. The keyboard's return key is the search button.
class SearchBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 44;

    explicit SearchBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    TextField* textField() const { return m_field; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void textChanged(const QString& text);
    void searchButtonClicked(const QString& text);
    void cancelButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutParts();
    void applyTint();

    TextField* m_field;
    QPushButton* m_cancel;
};
