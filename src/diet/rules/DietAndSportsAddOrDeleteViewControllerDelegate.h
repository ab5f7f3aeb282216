#pragma once

#include <QVariantMap>

// How the record page tells the screens below it what it saved, changed, deleted or collected.
// Every operation is optional: the empty bodies are the operations a receiver leaves out. The
// page finds its receivers itself on its navigation stack when a reply arrives and never owns
// them. Records are the page's copy of the entry, already carrying what was saved.
class DietAndSportsAddOrDeleteViewControllerDelegate
{
public:
    virtual ~DietAndSportsAddOrDeleteViewControllerDelegate() = default;

    virtual void collectionFoodWithFoodId(int foodId, int index) {}
    virtual void collectionFoodWithOneFoodRecord(const QVariantMap& record) {}
    virtual void cancleCollectionFoodWithFoodId(int foodId, int index) {}
    virtual void collectionSportWithSportId(int sportId, int index) {}
    virtual void collectionSportWithOneSportRecord(const QVariantMap& record) {}
    virtual void cancleCollectionSportWithSportId(int sportId, int index) {}
    // Meal 0 to 5.
    virtual void addDiet(const QVariantMap& record, int currentType) {}
    // Kind 0 aerobic, 1 anaerobic.
    virtual void addSport(const QVariantMap& record, int currentType) {}
    virtual void updateDietOrSport(const QVariantMap& record) {}
    virtual void deleteDietOrSport() {}
};
