#pragma once

#include <QHash>
#include <QString>

// The names peripherals give themselves (their GAP Device Name, read over a link), by address,
// kept from one run to the next in a small JSON file, as a phone's system keeps them once it has
// read them. BlueZ cannot be asked instead: it keeps the name a link read only until the device
// next advertises, as every complete name advertised replaces it. A missing file is an empty
// memory; a damaged or oversized one is set aside and is one too. A file the disk cannot read now
// is read again at the next look and never written over: the names read meanwhile last the run.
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
    void load() const;
    void save() const;

    QString m_folder;
    // Whether the file was read (or found missing, or set aside): until then nothing is written.
    mutable bool m_loaded = false;
    mutable QHash<QString, QString> m_names;  // upper-case address -> name
};
