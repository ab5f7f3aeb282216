#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the create-a-circle page checks and sends: the name and slogan limits, the order of the
// form's checks, the circle's purview from the public switch and join mode, and the request's
// parameters.
namespace CircleCreationRules {

constexpr int nameLimit = 10;
constexpr int sloganLimit = 140;

// The first `units` UTF-16 units of the text, one fewer when the cut would split a surrogate pair.
QString cutToUnits(const QString& text, int units);

struct Form
{
    QString name;
    QString slogan;
    bool sloganEdited = false;  // the slogan holds the user's text, not its placeholder
};

// "圈子名称不能为空！" before "圈子宣言不能为空！"; none for a form that may be sent.
std::optional<QString> formProblem(const Form& form);

enum class JoinMode { Free = 0, ByRequest = 1 };

// "1" anyone may join, "2" by request, "4" not public (whatever mode was chosen).
QString clubPurview(bool isPublic, JoinMode mode);

struct Submission
{
    Form form;
    QString userId;
    bool isPublic = true;
    JoinMode joinMode = JoinMode::Free;
    bool hasHeadImage = false;
    bool hasBackImage = false;
    QString backImageKey;  // the cloud key of the uploaded background picture
};

// The parameters of user_club_create.json, "avatar_have_flag" included.
QVariantMap parameters(const Submission& submission);

// The join-mode buttons' tint: the theme's colour ("globalThemeColor") at alpha 0.2.
QColor modeTint(const QString& themeName);

// The crop frames of the head image (a square) and of the background picture (320 x 130),
// centred on a screen of that height.
QRectF headCropFrame(int screenHeight);
QRectF backCropFrame(int screenHeight);

} // namespace CircleCreationRules
