#include "platform/kit/CollapsibleSections.h"

CollapsibleSections::CollapsibleSections(const CollapsibleSectionHeader::Look& look, const QList<int>& openAtFirst)
    : m_look(look), m_open(openAtFirst)
{
}

void CollapsibleSections::toggle(int section)
{
    if (!m_open.removeAll(section))
        m_open.append(section);
}

CollapsibleSectionHeader* CollapsibleSections::header(int section, const QString& title, std::function<void()> tapped) const
{
    auto* header = new CollapsibleSectionHeader(m_look, title, isOpen(section));
    QObject::connect(header, &CollapsibleSectionHeader::toggleTapped, header, std::move(tapped));
    return header;
}
