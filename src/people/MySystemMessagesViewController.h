#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QVariantList>

// The system message list, as far as answering requests needs it: the pending messages, of
// which the one answered elsewhere ("operateMsgUUId") leaves each time the list comes into view.
class MySystemMessagesViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit MySystemMessagesViewController(QWidget* parent = nullptr);

    void setPendingMessages(const QVariantList& messages) { m_pending = messages; }
    const QVariantList& pendingMessages() const { return m_pending; }

    void viewWillAppear(bool animated) override;

private:
    QVariantList m_pending;
};
