#include "platform/kit/AlertView.h"

#include "platform/kit/AlertButton.h"
#include "platform/kit/Hairline.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TopLayer.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
        m_textField = new TextField(this);
        m_textField->setObjectName(QStringLiteral("alertTextField"));
        // The alert's own look: a white box without a clear button.
        QPalette box = m_textField->palette();
        box.setColor(QPalette::Base, Qt::white);
        m_textField->setPalette(box);
        m_textField->setClearButtonEnabled(false);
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

namespace {
constexpr int kAlertWidth = 270;
constexpr int kSheetMargin = 8;
constexpr int kAlertButtonHeight = 44;
constexpr int kSheetButtonHeight = 50;

// A hairline between buttons, as the phone draws it.
QWidget* separator(QWidget* parent, bool vertical)
{
    auto* line = new Hairline(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    line->setObjectName(QStringLiteral("alertSeparator"));
    return line;
}

// The rounded, nearly opaque white card the texts and buttons lie on.
class AlertCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        StyleTokens::fillRounded(painter, rect(), QColor(255, 255, 255, 245), StyleTokens::Corner::Card);
    }
};

QWidget* card(QWidget* parent)
{
    return new AlertCard(parent);
}

// A card as high as its texts need at its width. adjustSize() asks the wrapped labels for their
// height at a width of their own choosing, narrower than the card, and cuts the longer texts.
void fitToWidth(QWidget* card, int width)
{
    card->setFixedWidth(width);
    QLayout* layout = card->layout();
    const int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                             : card->sizeHint().height();
    card->resize(width, height);
}

QLabel* textLabel(const QString& text, const QString& objectName, const QFont& font, const QColor& color,
                  QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
} // namespace

void AlertView::build()
{
    const QStringList titles = buttonTitles();
    const int cancelIndex = cancelButtonIndex();
    auto makeButton = [this](int index, const QString& title, QWidget* parent, int height) {
        auto* button = new AlertButton(title, parent);
        button->setObjectName(QStringLiteral("alertButton%1").arg(index));
        button->setFixedHeight(height);
        connect(button, &QPushButton::clicked, this, [this, index] { pressButton(index); });
        m_buttons.append(button);
        return button;
    };

    if (m_style == Style::Alert) {
        QWidget* panel = card(this);
        panel->setObjectName(QStringLiteral("alertPanel"));
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(16, 20, 16, 20);
        texts->setSpacing(6);
        if (!m_title.isEmpty())
            texts->addWidget(textLabel(m_title, QStringLiteral("alertTitle"),
                                       StyleTokens::font(StyleTokens::Text::Body, QFont::Bold), Qt::black, panel));
        if (!m_message.isEmpty())
            texts->addWidget(textLabel(m_message, QStringLiteral("alertMessage"),
                                       StyleTokens::font(StyleTokens::Text::Footnote), Qt::black, panel));
        if (m_textField) {
            m_textField->setParent(panel);
            m_textField->setFont(StyleTokens::font(StyleTokens::Text::Footnote));
            texts->addWidget(m_textField);
        }
        layout->addLayout(texts);
        if (titles.size() == 2) {
            layout->addWidget(separator(panel, false));
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            row->addWidget(makeButton(0, titles.at(0), panel, kAlertButtonHeight));
            row->addWidget(separator(panel, true));
            row->addWidget(makeButton(1, titles.at(1), panel, kAlertButtonHeight));
            layout->addLayout(row);
        } else {
            for (int i = 0; i < titles.size(); ++i) {
                layout->addWidget(separator(panel, false));
                layout->addWidget(makeButton(i, titles.at(i), panel, kAlertButtonHeight));
            }
        }
        // The cancel button of a two-button alert is the bold one, as on the phone.
        if (cancelIndex >= 0 && titles.size() == 2)
            static_cast<AlertButton*>(m_buttons.at(cancelIndex))->setRole(AlertButton::Role::Preferred);
        fitToWidth(panel, kAlertWidth);
        panel->move((width() - kAlertWidth) / 2, (height() - panel->height()) / 2);
        return;
    }

    // Action sheet: the choices in one card, the cancel button in its own card below.
    const int cardWidth = ScreenProfile::width - 2 * kSheetMargin;
    QWidget* choices = card(this);
    choices->setObjectName(QStringLiteral("alertPanel"));
    auto* layout = new QVBoxLayout(choices);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_title.isEmpty()) {
        QLabel* label = textLabel(m_title, QStringLiteral("actionSheetTitle"),
                                  StyleTokens::font(StyleTokens::Text::Footnote), StyleTokens::secondaryTextColor(),
                                  choices);
        label->setContentsMargins(16, 14, 16, 14);
        layout->addWidget(label);
    }
    for (int i = 0; i < titles.size(); ++i) {
        if (i == cancelIndex)
            continue;
        AlertButton* button = makeButton(i, titles.at(i), choices, kSheetButtonHeight);
        if (i == 0 && !m_destructive.isEmpty())
            button->setRole(AlertButton::Role::Destructive);
    }
    // Buttons were made in index order; put the cancel one where its index says.
    QWidget* cancelCard = nullptr;
    if (cancelIndex >= 0) {
        cancelCard = card(this);
        cancelCard->setObjectName(QStringLiteral("actionSheetCancelPanel"));
        auto* cancelLayout = new QVBoxLayout(cancelCard);
        cancelLayout->setContentsMargins(0, 0, 0, 0);
        AlertButton* cancel = makeButton(cancelIndex, titles.at(cancelIndex), cancelCard, kSheetButtonHeight);
        cancel->setRole(AlertButton::Role::Preferred);
        cancelLayout->addWidget(cancel);
        fitToWidth(cancelCard, cardWidth);
    }
    // A hairline above every choice but a first one without a title over it.
    bool first = m_title.isEmpty();
    for (QPushButton* button : std::as_const(m_buttons)) {
        if (button->parentWidget() != choices)
            continue;
        if (!first)
            layout->addWidget(separator(choices, false));
        first = false;
        layout->addWidget(button);
    }
    std::sort(m_buttons.begin(), m_buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->objectName().mid(11).toInt() < b->objectName().mid(11).toInt();
    });
    fitToWidth(choices, cardWidth);
    int bottom = height() - kSheetMargin;
    if (cancelCard) {
        cancelCard->move(kSheetMargin, bottom - cancelCard->height());
        bottom = cancelCard->y() - kSheetMargin;
    }
    choices->move(kSheetMargin, bottom - choices->height());
}

// The dim is painted rather than styled by name: callers rename their alerts.
void AlertView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), StyleTokens::dimColor());
}

// Taps beside the card land on the dim and go no further.
void AlertView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void AlertView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void AlertView::show()
{
    TopLayer::place(this);
    build();
    shown().append(this);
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

void AlertView::closeWith(QObject* screen)
{
    if (screen)
        connect(screen, &QObject::destroyed, this, [this] {
            if (!m_answered)
                dismiss();
        });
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
