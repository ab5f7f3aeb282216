#pragma once

#include "community/rules/PartnerApplication.h"
#include "ui/RequestGuard.h"

#include <QVariantMap>

#include <functional>

class QWidget;

// Sends a partner application from a form or a progress page: one request at a time, the checks
// in order with their alerts, the offline alert, the overlay and the shared failure path. An
// accepted application reports the record to hand on and the reply's data.
class PartnerApplicationSender
{
public:
    using Accepted = std::function<void(const QVariantMap& record, const QVariantMap& replyData)>;

    explicit PartnerApplicationSender(QWidget* page) : m_request(page), m_page(page) {}

    bool isBusy() const { return m_request.isBusy(); }
    void send(PartnerApplication::Kind kind, const PartnerApplication::Fields& fields, Accepted accepted);

private:
    RequestGuard m_request;
    QWidget* m_page;
};
