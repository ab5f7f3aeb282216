#pragma once

#include "plans/rules/EnergyText.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include "platform/kit/BackdropView.h"

class Button;
class QLabel;
class TextField;

// A card over the whole window for a name and an energy: the energy in the user's unit, and
// under it the same energy in kilojoules, each field following the other as the user types.
// Quick records of a diary day and the manual-record list are edited in it. The card rises as far
// as the keyboard reaches into it (BackdropView), its buttons in reach over the keys.
class CalorieEntryPanel : public QWidget
{
    Q_OBJECT
public:
    // With `withDelete` the title strip carries a delete button.
    CalorieEntryPanel(const QString& title, bool withDelete);

    void show();
    void close();
    bool isOpen() const { return m_backdrop; }

    // A record's name and whole kilocalories.
    void fill(const QString& name, int kcal);
    QString name() const;
    QString energyText() const;
    // The energy field in whole kilocalories, whatever the unit.
    int typedKcal() const;
    // The message that stops a confirm, empty when the input may be sent.
    QString inputRefusal() const;

    TextField* nameField() const { return m_name; }
    TextField* energyField() const { return m_energy; }
    TextField* kilojouleField() const { return m_kilojoule; }

    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    std::function<void()> onDelete;

private:
    void build(const QString& title, bool withDelete);
    QLabel* label(const QRect& frame, const QString& text, int size);
    TextField* field(const QRect& frame, const QString& name);
    void energyEdited(TextField* edited);
    void lower();

    EnergyUnit m_unit;
    QPointer<BackdropView> m_backdrop;
    TextField* m_name = nullptr;
    TextField* m_energy = nullptr;
    TextField* m_kilojoule = nullptr;
};
