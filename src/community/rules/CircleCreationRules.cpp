#include "community/rules/CircleCreationRules.h"

namespace CircleCreationRules {

QString cutToUnits(const QString& text, int units)
{
    if (text.size() <= units)
        return text;
    int end = units;
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

std::optional<QString> formProblem(const Form& form)
{
    if (form.name.isEmpty())
        return QStringLiteral("圈子名称不能为空！");
    if (!form.sloganEdited || form.slogan.isEmpty())
        return QStringLiteral("圈子宣言不能为空！");
    return std::nullopt;
}

QString clubPurview(bool isPublic, JoinMode mode)
{
    if (!isPublic)
        return QStringLiteral("4");
    return mode == JoinMode::Free ? QStringLiteral("1") : QStringLiteral("2");
}

QVariantMap parameters(const Submission& submission)
{
    QVariantMap parameters{
        {QStringLiteral("avatar_have_flag"), submission.hasHeadImage ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("user_id"), submission.userId},
        {QStringLiteral("club_purview"), clubPurview(submission.isPublic, submission.joinMode)},
        {QStringLiteral("club_name"), submission.form.name},
        {QStringLiteral("description"), submission.form.slogan},
        {QStringLiteral("back_images"), submission.hasBackImage ? submission.backImageKey : QString(QLatin1String(""))}};
    return parameters;
}

QColor modeTint(const QString& themeName)
{
    struct Theme
    {
        const char* name;
        QColor colour;
    };
    static const Theme themes[] = {{"skyBlue.png", QColor(8, 152, 255)},
                                   {"seaBlue.png", QColor(0, 107, 175)},
                                   {"violet.png", QColor(155, 83, 156)},
                                   {"charmingRed.png", QColor(209, 70, 131)},
                                   {"emeraldGreen.png", QColor(32, 165, 88)}};
    QColor colour(238, 91, 69);
    for (const Theme& theme : themes)
        if (themeName == QLatin1String(theme.name))
            colour = theme.colour;
    colour.setAlphaF(0.2f);
    return colour;
}

QRectF headCropFrame(int screenHeight)
{
    return QRectF(0, (screenHeight - 320) / 2.0, 320, 320);
}

QRectF backCropFrame(int screenHeight)
{
    return QRectF(0, (screenHeight - 130) / 2.0, 320, 130);
}

} // namespace CircleCreationRules
