#include "platform/kit/CollapsibleSectionHeader.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScreenProfile.h"

CollapsibleSectionHeader::CollapsibleSectionHeader(const Look& look, const QString& title, bool open, QWidget* parent)
    : QWidget(parent), m_arrow(new ImageView(open ? look.openArrow : look.foldedArrow, this)),
      m_title(new Label(title, this)), m_toggle(new Button(this))
{
    resize(ScreenProfile::width, look.height);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_arrow->setObjectName(open ? QStringLiteral("arrowDown") : QStringLiteral("arrowRight"));
    m_arrow->setGeometry(look.arrowFrame);

    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(look.titleFont);
    QPalette ink = m_title->palette();
    ink.setColor(QPalette::WindowText, look.titleColour);
    m_title->setPalette(ink);
    m_title->setGeometry(look.titleFrame);

    m_toggle->setGeometry(0, 0, look.toggleWidth, look.height);
    connect(m_toggle, &Button::clicked, this, &CollapsibleSectionHeader::toggleTapped);
}
