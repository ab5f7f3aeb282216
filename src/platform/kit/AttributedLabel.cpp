#include "platform/kit/AttributedLabel.h"

AttributedLabel::AttributedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void AttributedLabel::setPlainText(const QString& text)
{
    m_plain = text;
    setTextFormat(Qt::PlainText);
    QLabel::setText(text);
}

void AttributedLabel::setAttributedText(const QString& html)
{
    setTextFormat(Qt::RichText);
    QLabel::setText(html);
}
