#include "platform/kit/AlertView.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QList<QPointer<AlertView>>& shown()
{
    static QList<QPointer<AlertView>> s;
    return s;
}
} // namespace

AlertView::AlertView(const QString& title, const QString& message, const QString& cancelButtonTitle,
                     const QStringList& otherButtonTitles, Handler handler)
    : m_title(title), m_message(message), m_cancel(cancelButtonTitle), m_others(otherButtonTitles),
      m_handler(std::move(handler))
{
    setObjectName(QStringLiteral("alertView"));
    setAttribute(Qt::WA_StyledBackground, true);
}

AlertView* AlertView::actionSheet(const QString& title, const QString& cancelButtonTitle,
                                  const QString& destructiveButtonTitle, const QStringList& otherButtonTitles,
                                  Handler handler)
{
    auto* sheet = new AlertView(title, QString(), cancelButtonTitle, otherButtonTitles, std::move(handler));
    sheet->m_style = Style::ActionSheet;
    sheet->m_destructive = destructiveButtonTitle;
    sheet->setObjectName(QStringLiteral("actionSheet"));
    return sheet;
}

void AlertView::setInputStyle(InputStyle style)
{
    m_input = style;
    if (style != InputStyle::None && !m_textField) {
        m_textField = new QLineEdit(this);
        m_textField->setObjectName(QStringLiteral("alertTextField"));
    }
    if (m_textField)
        m_textField->setEchoMode(style == InputStyle::Secure ? QLineEdit::Password : QLineEdit::Normal);
}

QStringList AlertView::buttonTitles() const
{
    QStringList titles;
    if (m_style == Style::Alert) {
        if (!m_cancel.isEmpty())
            titles << m_cancel;
        titles << m_others;
    } else {
        if (!m_destructive.isEmpty())
            titles << m_destructive;
        titles << m_others;
        if (!m_cancel.isEmpty())
            titles << m_cancel;
    }
    return titles;
}

int AlertView::cancelButtonIndex() const
{
    if (m_cancel.isEmpty())
        return -1;
    return m_style == Style::Alert ? 0 : int(buttonTitles().size()) - 1;
}

QPushButton* AlertView::buttonAt(int index) const
{
    return m_buttons.value(index);
}

void AlertView::build()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("alertPanel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#alertPanel { background: white; border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(panel);
    if (!m_title.isEmpty()) {
        auto* label = new QLabel(m_title, panel);
        label->setObjectName(QStringLiteral("alertTitle"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
    }
    if (!m_message.isEmpty()) {
        auto* label = new QLabel(m_message, panel);
        label->setObjectName(QStringLiteral("alertMessage"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    if (m_textField) {
        m_textField->setParent(panel);
        layout->addWidget(m_textField);
    }
    const QStringList titles = buttonTitles();
    auto* row = new QHBoxLayout;
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles.at(i), panel);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { pressButton(i); });
        m_buttons.append(button);
        if (m_style == Style::Alert && titles.size() == 2)
            row->addWidget(button);
        else
            layout->addWidget(button);
    }
    if (row->count())
        layout->addLayout(row);
    else
        delete row;

    const int w = m_style == Style::Alert ? 270 : ScreenProfile::width;
    panel->setFixedWidth(w);
    panel->adjustSize();
    const QSize area = size();
    if (m_style == Style::Alert)
        panel->move((area.width() - w) / 2, (area.height() - panel->height()) / 2);
    else
        panel->move(0, area.height() - panel->height());
}

void AlertView::show()
{
    Window* window = Window::keyWindow();
    if (window) {
        setParent(window);
        setGeometry(window->rect());
    } else {
        resize(ScreenProfile::width, ScreenProfile::height());
    }
    setStyleSheet(QStringLiteral("#alertView, #actionSheet { background: rgba(0, 0, 0, 100); }"));
    build();
    shown().append(this);
    if (window)
        window->addOverlay(this);
    QWidget::show();
    raise();
    if (m_textField)
        m_textField->setFocus();
}

void AlertView::pressButton(int index)
{
    if (m_answered || index < 0 || index >= buttonTitles().size())
        return;
    m_answered = true;
    Handler handler = std::move(m_handler);
    dismiss();
    if (handler)
        handler(index);
}

void AlertView::dismiss()
{
    shown().removeAll(this);
    hide();
    deleteLater();
}

QList<AlertView*> AlertView::shownAlerts()
{
    QList<AlertView*> list;
    for (const auto& a : shown())
        if (a)
            list.append(a);
    return list;
}

AlertView* AlertView::topAlert()
{
    const auto list = shownAlerts();
    return list.isEmpty() ? nullptr : list.last();
}
