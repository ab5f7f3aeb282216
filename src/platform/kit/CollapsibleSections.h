#pragma once

#include "platform/kit/CollapsibleSectionHeader.h"

#include <QList>

#include <functional>

// Which sections of a table are open, and their headers. A page keeps one beside its table:
// it shows a section's rows only while the section is open, makes each header here and reloads
// the table after a toggle.
class CollapsibleSections
{
public:
    explicit CollapsibleSections(const CollapsibleSectionHeader::Look& look, const QList<int>& openAtFirst = {});

    bool isOpen(int section) const { return m_open.contains(section); }
    // In the order they were opened.
    const QList<int>& openSections() const { return m_open; }
    int rowsShown(int section, int rows) const { return isOpen(section) ? rows : 0; }
    void toggle(int section);

    // The section's header as it stands; a tap on its toggle calls `tapped`.
    CollapsibleSectionHeader* header(int section, const QString& title, std::function<void()> tapped) const;

private:
    CollapsibleSectionHeader::Look m_look;
    QList<int> m_open;
};
