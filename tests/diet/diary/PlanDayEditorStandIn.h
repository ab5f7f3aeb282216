#pragma once

#include "platform/kit/ViewController.h"

#include <QVariantList>

// A page of the plan-day editor's class name, as the manual-record list finds it on the stack;
// in a namespace of its own, so that the real editor's class can live beside it.
namespace StandIn {

class EditFitnessMethodViewController : public ViewController
{
    Q_OBJECT
public:
    QList<QVariantList> received;

public slots:
    void addMutipleManuallyAddData(const QVariantList& entries) { received.append(entries); }
};

} // namespace StandIn
