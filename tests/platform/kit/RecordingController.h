#pragma once

#include "platform/kit/ViewController.h"

#include <QStringList>

// A screen that writes its life-cycle calls, tagged with its name, into a shared log.
class RecordingController : public ViewController
{
public:
    RecordingController(const QString& name, QStringList* log) : m_name(name), m_log(log)
    {
        setObjectName(name);
    }
    void viewDidLoad() override { m_log->append(m_name + QStringLiteral(".didLoad")); }
    void viewWillAppear(bool) override { m_log->append(m_name + QStringLiteral(".willAppear")); }
    void viewDidAppear(bool) override { m_log->append(m_name + QStringLiteral(".didAppear")); }
    void viewWillDisappear(bool) override { m_log->append(m_name + QStringLiteral(".willDisappear")); }
    void viewDidDisappear(bool) override { m_log->append(m_name + QStringLiteral(".didDisappear")); }

private:
    QString m_name;
    QStringList* m_log;
};
