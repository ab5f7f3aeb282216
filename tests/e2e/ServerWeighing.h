#pragma once

#include <QString>
#include <QVariantMap>

// Uploads one weighing of 2024-02-10 for the user with this server id through this process's
// client, as another phone would, and returns the measurement as the server answered it. The
// running test fails (and this returns nothing) when the server refuses it.
QVariantMap uploadWeighingToServer(const QString& userServerId, const QString& weight, const QString& bodyfat);
