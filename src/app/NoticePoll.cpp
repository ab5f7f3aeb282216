#include "app/NoticePoll.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "app/NoticeListRequest.h"
#include "store/DBUser.h"

#include <QPointer>

NoticePoll::NoticePoll(QObject* parent) : QObject(parent) {}

void NoticePoll::getSystemMessage()
{
    if (m_requestFromServerCount > 0)
        return;
    const QVariantMap parameters{
        {QStringLiteral("user_id"), DBUser().getUserServerID()},
        {QStringLiteral("page"), QStringLiteral("1")},
    };
    if (!QuenvarClientForZazAzozuv::isReachable())
        return;
    m_requestFromServerCount = 1;
    QPointer<NoticePoll> self(this);
    NoticeListRequest::send(parameters, [self](const QVariant& result, const std::optional<ClientError>& error) {
        // The container may have been replaced while the request was out.
        if (!self)
            return;
        if (error) {
            if (error->domain() == SessionKickedMessage) {
                if (self->m_onKicked)
                    self->m_onKicked();
                return;
            }
            self->m_requestFromServerCount = 0;
            return;
        }
        if (result.typeId() == QMetaType::QVariantMap && self->m_onData)
            self->m_onData(result.toMap());
        if (self)
            self->m_requestFromServerCount = 0;
    });
}
