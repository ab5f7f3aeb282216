#include "platform/kit/SearchBar.h"

#include "platform/kit/StyleTokens.h"
#include "platform/kit/TextField.h"

#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kMargin = 8;
constexpr int kCancelWidth = 50;
constexpr int kFieldPadding = 8;
} // namespace

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent), m_field(new TextField(this)), m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("searchBar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(201, 201, 206));
    setPalette(palette);
    m_field->setObjectName(QStringLiteral("searchField"));
    // The bar draws the field's white rounded box; the text starts a little inside it.
    m_field->setTextMargins(kFieldPadding, 0, 0, 0);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFlat(true);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    applyTint();
    connect(StyleTokens::instance(), &StyleTokens::tintChanged, this, &SearchBar::applyTint);
    m_cancel->hide();
    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::textChanged);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { emit searchButtonClicked(m_field->text()); });
    connect(m_field, &TextField::beganEditing, this, [this] {
        m_cancel->show();
        layoutParts();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancel->hide();
        m_field->clear();
        m_field->clearFocus();
        layoutParts();
        emit cancelButtonClicked();
    });
    resize(320, barHeight);
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString& text)
{
    m_field->setText(text);
}

void SearchBar::setPlaceholder(const QString& placeholder)
{
    m_field->setPlaceholder(placeholder);
}

void SearchBar::layoutParts()
{
    const int cancel = m_cancel->isVisible() ? kCancelWidth : 0;
    m_field->setGeometry(kMargin, kMargin, width() - 2 * kMargin - cancel, height() - 2 * kMargin);
    m_cancel->setGeometry(width() - kCancelWidth, 0, kCancelWidth, height());
}

void SearchBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void SearchBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    StyleTokens::fillRounded(painter, m_field->geometry(), Qt::white, StyleTokens::Corner::Field);
}

void SearchBar::applyTint()
{
    QPalette palette = m_cancel->palette();
    palette.setColor(QPalette::ButtonText, StyleTokens::tintColor());
    m_cancel->setPalette(palette);
}
