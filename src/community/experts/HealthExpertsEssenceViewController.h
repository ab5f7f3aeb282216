#pragma once

#include "community/experts/ExpertTopicsViewController.h"

// An expert's "精华": the essence topics, asked for on every appearance until some came.
class HealthExpertsEssenceViewController : public ExpertTopicsViewController
{
    Q_OBJECT
public:
    explicit HealthExpertsEssenceViewController(QWidget* parent = nullptr);
    void viewWillAppear(bool animated) override;

protected:
    QVariantMap baseParameters() const override;
    void send(QVariantMap& parameters, std::function<void(const QVariant&, const std::optional<ClientError>&)> done) override;
    void firstPageArrived(const QVariantMap& reply, bool hadTopics) override;
};
