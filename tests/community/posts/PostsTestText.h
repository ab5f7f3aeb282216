#pragma once

#include "community/rules/PostsLayoutText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

// Texts measured by a fixed rule, so layouts can be checked to the point: every character is
// as wide as the font's pixel size, a line is the pixel size + 2 high. Names follow a small
// remarks table.
class PostsTestText : public PostsLayoutText
{
public:
    QHash<QString, QString> remarks;
    mutable int measured = 0;  // texts measured so far

    static int lineHeight(int pixelSize) { return pixelSize + 2; }

    QSizeF textSize(const QString& text, const Style& style, qreal width) const override
    {
        ++measured;
        const int perLine = std::max(1, int(width / style.fontPixelSize));
        const int length = int(text.size()) + (style.trailingPicture.isEmpty() ? 0 : 1);
        int lines = std::max(1, (length + perLine - 1) / perLine);
        if (style.maximumLines > 0)
            lines = std::min(lines, style.maximumLines);
        const qreal height = lines * lineHeight(style.fontPixelSize) + (lines - 1) * style.lineSpacing;
        return QSizeF(std::min<qreal>(width, length * style.fontPixelSize), height);
    }
    qreal lineWidth(const QString& text, int fontPixelSize) const override { return text.size() * fontPixelSize; }
    QString displayName(const QVariant& userId, const QString& name) const override
    {
        return remarks.value(userId.toString(), name);
    }

    // Installs a new rule for the test's life.
    static std::shared_ptr<PostsTestText> install()
    {
        auto text = std::make_shared<PostsTestText>();
        PostsLayoutText::install(text);
        return text;
    }
};

struct PostsTestTextScope {
    std::shared_ptr<PostsTestText> text = PostsTestText::install();
    ~PostsTestTextScope() { PostsLayoutText::install(nullptr); }
};
