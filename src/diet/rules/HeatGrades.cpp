#include "diet/rules/HeatGrades.h"

namespace {

int heatGradeIndex(const QString& grade)
{
    if (grade.size() != 1 || grade.at(0) < QLatin1Char('0') || grade.at(0) > QLatin1Char('2'))
        return -1;
    return grade.at(0).unicode() - '0';
}

} // namespace

QStringList HeatGrades::texts()
{
    return {QStringLiteral("绿灯"), QStringLiteral("黄灯"), QStringLiteral("红灯")};
}

bool HeatGrades::isGrade(const QString& grade)
{
    return heatGradeIndex(grade) >= 0;
}

QString HeatGrades::text(const QString& grade)
{
    const int index = heatGradeIndex(grade);
    return index < 0 ? QString() : texts().at(index);
}

QString HeatGrades::imageName(const QString& grade)
{
    static const char* const names[] = {"dietAndSport_common_greenLight.png", "dietAndSport_common_yellowLight.png",
                                        "dietAndSport_common_redLight.png"};
    const int index = heatGradeIndex(grade);
    return index < 0 ? QString() : QLatin1String(names[index]);
}

QColor HeatGrades::colour(const QString& grade)
{
    static const QColor colours[] = {QColor(99, 201, 23), QColor(255, 192, 40), QColor(212, 41, 51)};
    const int index = heatGradeIndex(grade);
    return index < 0 ? QColor() : colours[index];
}
