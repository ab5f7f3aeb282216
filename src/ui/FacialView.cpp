#include "ui/FacialView.h"

#include "platform/kit/Button.h"
#include "ui/EmojiFaces.h"
#include "ui/FacialKeyLayout.h"
#include "ui/ImageLibrary.h"

FacialView::FacialView(const QRectF& frame, QWidget* parent) : QWidget(parent), m_faces(EmojiFaces::faces())
{
    setObjectName(QStringLiteral("facialView"));
    setGeometry(frame.toRect());
}

void FacialView::loadFacialView(int, const QSizeF&, bool showSendButton)
{
    const FacialKeyLayout layout(size());

    auto* deleteKey = new Button(this);
    deleteKey->setObjectName(QStringLiteral("faceDeleteKey"));
    deleteKey->setGeometry(layout.deleteKeyRect().toRect());
    deleteKey->setImage(ImageLibrary::imageNamed(QStringLiteral("faceDelete")));
    deleteKey->setTag(deleteKeyTag);
    connect(deleteKey, &QAbstractButton::clicked, this, [this, deleteKey] { selected(deleteKey); });

    if (showSendButton) {
        auto* send = new Button(this);
        send->setObjectName(QStringLiteral("faceSendKey"));
        send->setGeometry(layout.sendKeyRect().toRect());
        send->setTitle(QStringLiteral("发送"));
        send->setBackgroundColor(QColor(10, 82, 104));
        connect(send, &QAbstractButton::clicked, this, [this, send] { sendAction(send); });
    }

    FacialKeyLayout::addEmojiKeys(this, layout, m_faces, [this](Button* key) { selected(key); });
}

void FacialView::selected(Button* key)
{
    if (!m_delegate || !key)
        return;
    if (key->tag() == deleteKeyTag)
        m_delegate->deleteSelected(QString());
    else if (key->tag() >= 0 && key->tag() < m_faces.size())
        m_delegate->selectedFacialView(m_faces.at(key->tag()));
}

void FacialView::sendAction(Button*)
{
    if (m_delegate)
        m_delegate->sendFace();
}
