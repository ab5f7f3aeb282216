#pragma once

#include <QHash>
#include <QString>

// The names peripherals give themselves (their GAP Device Name, read over a link), by address,
// kept from one run to the next in a small JSON file, as a phone's system keeps them once it has
// read them. BlueZ cannot be asked instead: it keeps the name a link read only until the device
// next advertises, as every complete name advertised replaces it. A missing, damaged or
// oversized file is an empty memory.
class PeripheralNameMemory
{
public:
    // The file's name in the folder it is kept in.
    static QString fileName();

    // Kept in `folder` (made when first written); an empty folder keeps the names for this run
    // only.
    explicit PeripheralNameMemory(const QString& folder = QString());

    // Empty when no link has read the peripheral's name.
    QString nameOf(const QString& address) const;
    void remember(const QString& address, const QString& name);

private:
    void load();
    void save() const;

    QString m_folder;
    QHash<QString, QString> m_names;  // upper-case address -> name
};
