#pragma once

#include <QSizeF>
#include <QString>
#include <QVariant>

#include <memory>

// What the post layouts need of the screen: how much room a text takes in the label that will
// draw it, and the name the user gave a person. The app installs the real label's measure and
// the relation remarks; until then texts are measured with the default font and names read as
// given.
class PostsLayoutText
{
public:
    struct Style {
        int fontPixelSize = 12;
        qreal lineSpacing = 0;
        int maximumLines = 0;        // 0: no limit
        QSizeF trailingPicture;      // a picture appended to the text; empty for none
    };

    virtual ~PostsLayoutText() = default;

    // The size of a wrapped text laid out at `width`.
    virtual QSizeF textSize(const QString& text, const Style& style, qreal width) const;
    // The width of one unwrapped line.
    virtual qreal lineWidth(const QString& text, int fontPixelSize) const;
    virtual QString displayName(const QVariant& userId, const QString& name) const;

    // Held while posts are laid out: names asked meanwhile may be answered from what was read at
    // the first, as nothing but the app's own saves changes them in between. None by default.
    class NamesSpan
    {
    public:
        virtual ~NamesSpan() = default;
    };
    virtual std::unique_ptr<NamesSpan> namesSpan() const { return nullptr; }

    static const PostsLayoutText& current();
    // Null puts the default back.
    static void install(std::shared_ptr<const PostsLayoutText> text);
};
