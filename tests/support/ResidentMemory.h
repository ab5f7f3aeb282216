#pragma once

#include <QtGlobal>

// The resident memory of a process (this one for 0), in megabytes; 0 when it cannot be read.
qint64 residentMegabytes(qint64 pid = 0);
