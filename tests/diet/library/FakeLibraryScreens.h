#pragma once

#include "diet/rules/DietAndSportsAddOrDeleteViewControllerDelegate.h"
#include "ui/QuenvarBaseViewController.h"

#include <QStringList>

// Stand-ins for the screens of other areas that receive the record page's reports: each writes
// down what it was told.
namespace fakes {

class ReportRecorder : public DietAndSportsAddOrDeleteViewControllerDelegate
{
public:
    QStringList heard;
    QVariantMap lastRecord;

    void collectionFoodWithFoodId(int id, int index) override { heard << QStringLiteral("collectFood %1 %2").arg(id).arg(index); }
    void cancleCollectionFoodWithFoodId(int id, int index) override { heard << QStringLiteral("cancelFood %1 %2").arg(id).arg(index); }
    void collectionSportWithSportId(int id, int index) override { heard << QStringLiteral("collectSport %1 %2").arg(id).arg(index); }
    void cancleCollectionSportWithSportId(int id, int index) override { heard << QStringLiteral("cancelSport %1 %2").arg(id).arg(index); }
    void addDiet(const QVariantMap& record, int type) override { lastRecord = record; heard << QStringLiteral("addDiet %1").arg(type); }
    void addSport(const QVariantMap& record, int type) override { lastRecord = record; heard << QStringLiteral("addSport %1").arg(type); }
    void updateDietOrSport(const QVariantMap& record) override { lastRecord = record; heard << QStringLiteral("update"); }
    void deleteDietOrSport() override { heard << QStringLiteral("delete"); }
};

class DietAndSportsMainViewController : public QuenvarBaseViewController, public ReportRecorder
{
    Q_OBJECT
};

class EditFitnessMethodViewController : public QuenvarBaseViewController, public ReportRecorder
{
    Q_OBJECT
};

// Looks like the diary but is not exactly it.
class DiaryLookalike : public DietAndSportsMainViewController
{
    Q_OBJECT
};

} // namespace fakes
