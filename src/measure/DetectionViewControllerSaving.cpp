// The measuring screen's operations on saved measurements; the work is the intake services'.
#include "measure/DetectionViewController.h"

#include "measure/CurrentUser.h"
#include "measure/MeasuringScreenIntake.h"

void DetectionViewController::PostMToServer(const QVariantList& records)
{
    m_screenIntake->PostMToServer(records);
}

void DetectionViewController::uodateMeasurement(const QVariantMap& user, bool needPlayVoice)
{
    m_screenIntake->uodateMeasurement(user, needPlayVoice);
}

void DetectionViewController::uodateMeasurementFirst(const QString& userId)
{
    m_screenIntake->uodateMeasurementFirst(userId);
}

void DetectionViewController::TheLastDataFromServer()
{
    m_screenIntake->TheLastDataFromServer();
}

void DetectionViewController::checkTheChartDataFromDoc()
{
    m_screenIntake->checkTheChartDataFromDoc();
}

QString DetectionViewController::getUserID()
{
    return CurrentUser::getUserID();
}
