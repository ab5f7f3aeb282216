#include "community/rules/PostsLayoutText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace {

std::shared_ptr<const PostsLayoutText>& installedLayoutText()
{
    static std::shared_ptr<const PostsLayoutText> text;
    return text;
}

QFont layoutFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QSizeF PostsLayoutText::textSize(const QString& text, const Style& style, qreal width) const
{
    // A picture stands in as one more character at the end.
    const QString laid = style.trailingPicture.isEmpty() ? text : text + QChar(0xFFFC);
    QTextLayout layout(laid, layoutFont(style.fontPixelSize));
    layout.beginLayout();
    qreal y = 0;
    int lines = 0;
    qreal widest = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid() || (style.maximumLines > 0 && lines == style.maximumLines))
            break;
        line.setLineWidth(width);
        if (lines > 0)
            y += style.lineSpacing;
        line.setPosition(QPointF(0, y));
        y += std::max(line.height(), style.trailingPicture.height());
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    return QSizeF(std::ceil(widest), std::ceil(y));
}

qreal PostsLayoutText::lineWidth(const QString& text, int fontPixelSize) const
{
    return std::ceil(QFontMetricsF(layoutFont(fontPixelSize)).horizontalAdvance(text));
}

QString PostsLayoutText::displayName(const QVariant&, const QString& name) const
{
    return name;
}

const PostsLayoutText& PostsLayoutText::current()
{
    static const PostsLayoutText plain;
    const auto& installed = installedLayoutText();
    return installed ? *installed : plain;
}

void PostsLayoutText::install(std::shared_ptr<const PostsLayoutText> text)
{
    installedLayoutText() = std::move(text);
}
