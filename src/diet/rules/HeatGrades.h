#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The food form's heat grades, a traffic light: "0" green, "1" yellow, "2" red.
class HeatGrades
{
public:
    static QStringList texts();  // "绿灯", "黄灯", "红灯"
    static bool isGrade(const QString& grade);
    // Empty for anything but a grade.
    static QString text(const QString& grade);
    static QString imageName(const QString& grade);
    // The grade's colour on the wheel; invalid for anything but a grade.
    static QColor colour(const QString& grade);
};
