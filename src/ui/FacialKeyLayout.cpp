#include "ui/FacialKeyLayout.h"

#include "platform/kit/Button.h"
#include "ui/AppFont.h"

FacialKeyLayout::FacialKeyLayout(const QSizeF& viewSize)
    : m_w(viewSize.width() / columns), m_h(viewSize.height() / rows)
{
}

QRectF FacialKeyLayout::emojiKeyRect(int index) const
{
    const int row = index / columns;
    const int column = index % columns;
    return QRectF(column * m_w, row * m_h, m_w, m_h);
}

QRectF FacialKeyLayout::deleteKeyRect() const
{
    return QRectF(7 * m_w, 4 * m_h, m_w, m_h);
}

QRectF FacialKeyLayout::sendKeyRect() const
{
    return QRectF(6 * m_w - 10, 4 * m_h + 5, m_w + 10, m_h - 10);
}

void FacialKeyLayout::addEmojiKeys(QWidget* view, const FacialKeyLayout& layout, const QStringList& faces,
                                   const std::function<void(Button*)>& tapped)
{
    const QFont font = AppFont::emojiFont(29);
    for (int i = 0; i < rows * columns && i < faces.size(); ++i) {
        auto* key = new Button(view);
        key->setObjectName(QStringLiteral("faceKey%1").arg(i));
        key->setGeometry(layout.emojiKeyRect(i).toRect());
        key->setTitleFont(font);
        key->setTitle(faces.at(i));
        key->setTag(i);
        QObject::connect(key, &QAbstractButton::clicked, view, [tapped, key] { tapped(key); });
    }
}
