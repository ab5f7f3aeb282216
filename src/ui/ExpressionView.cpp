#include "ui/ExpressionView.h"

#include "platform/kit/Button.h"
#include "ui/EmojiFaces.h"
#include "ui/FacialKeyLayout.h"
#include "ui/FacialView.h"

ExpressionView::ExpressionView(const QRectF& frame, QWidget* parent) : QWidget(parent), m_faces(EmojiFaces::faces())
{
    setObjectName(QStringLiteral("expressionView"));
    setGeometry(frame.toRect());
}

void ExpressionView::loadFacialView(int, const QSizeF&)
{
    FacialKeyLayout::addEmojiKeys(this, FacialKeyLayout(size()), m_faces, [this](Button* key) { selected(key); });
}

void ExpressionView::selected(Button* key)
{
    if (!m_delegate || !key)
        return;
    if (key->tag() == FacialView::deleteKeyTag)
        m_delegate->deleteSelected(QString());
    else if (key->tag() >= 0 && key->tag() < m_faces.size())
        m_delegate->selectedFacialView(m_faces.at(key->tag()));
}
