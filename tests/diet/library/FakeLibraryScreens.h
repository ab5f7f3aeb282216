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
    // Where several recorders write down, in order, who heard what.
    QStringList* journal = nullptr;
    QString name;

    void collectionFoodWithFoodId(int id, int index) override { hear(QStringLiteral("collectFood %1 %2").arg(id).arg(index)); }
    void cancleCollectionFoodWithFoodId(int id, int index) override { hear(QStringLiteral("cancelFood %1 %2").arg(id).arg(index)); }
    void collectionSportWithSportId(int id, int index) override { hear(QStringLiteral("collectSport %1 %2").arg(id).arg(index)); }
    void cancleCollectionSportWithSportId(int id, int index) override { hear(QStringLiteral("cancelSport %1 %2").arg(id).arg(index)); }
    void addDiet(const QVariantMap& record, int type) override { lastRecord = record; hear(QStringLiteral("addDiet %1").arg(type)); }
    void addSport(const QVariantMap& record, int type) override { lastRecord = record; hear(QStringLiteral("addSport %1").arg(type)); }
    void updateDietOrSport(const QVariantMap& record) override { lastRecord = record; hear(QStringLiteral("update")); }
    void deleteDietOrSport() override { hear(QStringLiteral("delete")); }

private:
    void hear(const QString& what)
    {
        heard << what;
        if (journal)
            journal->append(name + QLatin1Char(' ') + what);
    }
};

class DietAndSportsMainViewController : public QuenvarBaseViewController, public ReportRecorder
{
    Q_OBJECT
};

class EditFitnessMethodViewController : public QuenvarBaseViewController, public ReportRecorder
{
    Q_OBJECT
};

// Stand-ins of the item list and the search list, to see the order of the collect reports.
class DietAndSportsListViewController : public QuenvarBaseViewController, public ReportRecorder
{
    Q_OBJECT
};

class DietAndSportsSearchViewController : public QuenvarBaseViewController, public ReportRecorder
{
    Q_OBJECT
};

// Looks like the diary but is not exactly it.
class DiaryLookalike : public DietAndSportsMainViewController
{
    Q_OBJECT
};

} // namespace fakes
