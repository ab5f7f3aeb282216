#include "community/posts/PostsLabelText.h"

#include "platform/kit/LinkLabel.h"
#include "store/PropertyListFolder.h"
#include "ui/AppFont.h"
#include "ui/ZazAzozuvTool.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>

#include <cmath>

namespace {

// One off-screen label for all measuring, gone with the application.
LinkLabel* measuringLabel()
{
    static QPointer<LinkLabel> label;
    if (!label) {
        label = new LinkLabel;
        qAddPostRoutine([] { delete label.data(); });
    }
    return label;
}

} // namespace

void PostsLabelText::applyStyle(LinkLabel* label, const Style& style)
{
    label->setFont(AppFont::font(style.fontPixelSize));
    label->setLineSpacing(style.lineSpacing);
    label->setNumberOfLines(style.maximumLines);
}

QSizeF PostsLabelText::textSize(const QString& text, const Style& style, qreal width) const
{
    LinkLabel* label = measuringLabel();
    applyStyle(label, style);
    label->setText(text);
    if (!style.trailingPicture.isEmpty()) {
        QImage mark(1, 1, QImage::Format_ARGB32_Premultiplied);
        mark.fill(Qt::transparent);
        label->appendImage(mark, style.trailingPicture);
    }
    return label->sizeThatFits(int(width));
}

qreal PostsLabelText::lineWidth(const QString& text, int fontPixelSize) const
{
    return std::ceil(QFontMetricsF(AppFont::font(fontPixelSize)).horizontalAdvance(text));
}

QString PostsLabelText::displayName(const QVariant& userId, const QString& name) const
{
    return ZazAzozuvTool::getRemarkWithUserId(userId, name);
}

namespace {

class SteadyRemarks : public PostsLayoutText::NamesSpan
{
    const PropertyListFolder::SteadyReads m_steady;
};

} // namespace

std::unique_ptr<PostsLayoutText::NamesSpan> PostsLabelText::namesSpan() const
{
    return std::make_unique<SteadyRemarks>();
}
