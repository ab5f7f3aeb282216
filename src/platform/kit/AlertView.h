#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class TextField;

// An alert or action sheet shown inside the key window. It never blocks: the answer comes back
// through the callback with the pressed button's index.
// Alert indexes: the cancel button 0, the others from 1. Action-sheet indexes: the destructive
// button first, then the others, the cancel button last.
class AlertView : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };
    enum class InputStyle { None, PlainText, Secure };
    using Handler = std::function<void(int buttonIndex)>;

    AlertView(const QString& title, const QString& message, const QString& cancelButtonTitle,
              const QStringList& otherButtonTitles, Handler handler = nullptr);
    static AlertView* actionSheet(const QString& title, const QString& cancelButtonTitle,
                                  const QString& destructiveButtonTitle, const QStringList& otherButtonTitles,
                                  Handler handler = nullptr);

    void setInputStyle(InputStyle style);
    // The input field (a kit field, so a prompt can limit its length); null without an input style.
    TextField* textField() const { return m_textField; }

    // Shows over the key window (a window of its own when there is none). Deletes itself once
    // answered.
    void show();
    void pressButton(int index);
    void dismiss();
    // An alert about a screen: it goes, unanswered, when the screen goes.
    void closeWith(QObject* screen);

    Style style() const { return m_style; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const;  // in index order
    QPushButton* buttonAt(int index) const;
    int cancelButtonIndex() const;

    // The alerts now on screen, oldest first.
    static QList<AlertView*> shownAlerts();
    static AlertView* topAlert();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();

    Style m_style = Style::Alert;
    QString m_title;
    QString m_message;
    QString m_cancel;
    QString m_destructive;
    QStringList m_others;
    Handler m_handler;
    InputStyle m_input = InputStyle::None;
    TextField* m_textField = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_answered = false;
};
