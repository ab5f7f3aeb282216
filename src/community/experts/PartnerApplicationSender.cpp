#include "community/experts/PartnerApplicationSender.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "store/DBUser.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"

#include <QPointer>

void PartnerApplicationSender::send(PartnerApplication::Kind kind, const PartnerApplication::Fields& fields,
                                    Accepted accepted)
{
    if (m_request.isBusy())
        return;
    const QString refusal = PartnerApplication::firstRefusal(kind, fields);
    if (!refusal.isEmpty()) {
        CommonHelp::alertWithMessage(refusal);
        return;
    }
    const QVariantMap sent = PartnerApplication::parameters(kind, fields, DBUser().getUserServerID());
    if (!RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(true);
    QVariantMap parameters = sent;
    QPointer<QWidget> page(m_page);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_affiliate_save(
        parameters, [this, page, sent, accepted](const QVariant& data, const std::optional<ClientError>& error) {
            if (!page)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                m_request.finish(error ? error : ClientError(RequestFailure::badNetworkText(), 0));
                return;
            }
            m_request.finish();
            if (accepted)
                accepted(PartnerApplication::handedRecord(sent, data), data.toMap());
        });
}
