#include "ui/LabelHelpers.h"

#include "platform/kit/LinkLabel.h"

#include <QLabel>

namespace {

const char* const kPlainTextProperty = "quenvarPlainText";

QString escaped(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br/>"));
}

QString fontStyle(const QFont& font)
{
    QString style = QStringLiteral("font-family:'%1';").arg(font.family());
    if (font.pixelSize() > 0)
        style += QStringLiteral("font-size:%1px;").arg(font.pixelSize());
    else if (font.pointSizeF() > 0)
        style += QStringLiteral("font-size:%1pt;").arg(font.pointSizeF());
    if (font.bold())
        style += QStringLiteral("font-weight:bold;");
    if (font.italic())
        style += QStringLiteral("font-style:italic;");
    return style;
}

void apply(QLabel* label, const QColor* color, const QFont* font, LabelHelpers::Range range)
{
    if (!label)
        return;
    const QString plain = LabelHelpers::plainText(label);
    const int start = qBound(0, range.location, int(plain.size()));
    const int end = qBound(start, range.location + range.length, int(plain.size()));
    QString style;
    if (color)
        style += QStringLiteral("color:%1;").arg(color->name(QColor::HexArgb));
    if (font)
        style += fontStyle(*font);
    const QString html = escaped(plain.left(start)) + QStringLiteral("<span style=\"%1\">").arg(style)
                         + escaped(plain.mid(start, end - start)) + QStringLiteral("</span>")
                         + escaped(plain.mid(end));
    label->setProperty(kPlainTextProperty, plain);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}

void apply(LinkLabel* label, const QColor* color, const QFont* font, LabelHelpers::Range range)
{
    if (!label)
        return;
    label->clearStyles();
    if (color)
        label->addColor(*color, range.location, range.length);
    if (font)
        label->addFont(*font, range.location, range.length);
}

} // namespace

QString LabelHelpers::plainText(const QLabel* label)
{
    if (!label)
        return QString();
    const QVariant stored = label->property(kPlainTextProperty);
    if (stored.isValid() && label->textFormat() == Qt::RichText)
        return stored.toString();
    return label->text();
}

void LabelHelpers::setColor(QLabel* label, const QColor& color, Range range)
{
    apply(label, &color, nullptr, range);
}

void LabelHelpers::setFont(QLabel* label, const QFont& font, Range range)
{
    apply(label, nullptr, &font, range);
}

void LabelHelpers::setColorAndFont(QLabel* label, const QColor& color, const QFont& font, Range range)
{
    apply(label, &color, &font, range);
}

QString LabelHelpers::plainText(const LinkLabel* label)
{
    return label ? label->text() : QString();
}

void LabelHelpers::setColor(LinkLabel* label, const QColor& color, Range range)
{
    apply(label, &color, nullptr, range);
}

void LabelHelpers::setFont(LinkLabel* label, const QFont& font, Range range)
{
    apply(label, nullptr, &font, range);
}

void LabelHelpers::setColorAndFont(LinkLabel* label, const QColor& color, const QFont& font, Range range)
{
    apply(label, &color, &font, range);
}
