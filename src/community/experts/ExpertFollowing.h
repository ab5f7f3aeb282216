#pragma once

#include "community/rules/ExpertFollowKeeper.h"
#include "ui/RequestGuard.h"

#include <QVariantMap>

#include <functional>

class QWidget;

// Following or no longer following an expert from a page: the request the keeper allows, sent
// with the page's overlay. Once the server confirms, the keeper holds the new state, the user is
// told and `confirmed` runs with the reply (its "fans_count" is the expert's fans now); a failure changes nothing and is shown. The keeper and the request
// gate belong to the page.
namespace ExpertFollowing {

void toggle(QWidget* page, ExpertFollowKeeper& keeper, RequestGuard& request, const QString& expertId,
            std::function<void(const ExpertFollowKeeper::Request&, const QVariantMap& reply)> confirmed);

} // namespace ExpertFollowing
