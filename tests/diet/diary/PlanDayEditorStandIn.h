#pragma once

#include "platform/kit/ViewController.h"

#include <QVariantList>

// A page of the plan-day editor's class name, as the manual-record list finds it on the stack.
class EditFitnessMethodViewController : public ViewController
{
    Q_OBJECT
public:
    QList<QVariantList> received;

public slots:
    void addMutipleManuallyAddData(const QVariantList& entries) { received.append(entries); }
};
