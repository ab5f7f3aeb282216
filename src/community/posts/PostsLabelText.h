#pragma once

#include "community/rules/PostsLayoutText.h"

// The post layouts measured as the post rows draw: with the app font in the kit's link label,
// and names through the relation remarks.
class PostsLabelText : public PostsLayoutText
{
public:
    QSizeF textSize(const QString& text, const Style& style, qreal width) const override;
    qreal lineWidth(const QString& text, int fontPixelSize) const override;
    QString displayName(const QVariant& userId, const QString& name) const override;
    // The remarks file is looked at once while it lives.
    std::unique_ptr<NamesSpan> namesSpan() const override;

    // Sets a label up as the layouts measured it.
    static void applyStyle(class LinkLabel* label, const Style& style);
};
