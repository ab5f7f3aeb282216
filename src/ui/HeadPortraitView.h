#pragma once

#include "community/rules/Circle.h"
#include "community/rules/HealthExpert.h"
#include "community/rules/User.h"

#include <QRectF>
#include <QWidget>

#include <optional>

class ImageView;

// A round head picture with the small category icon on its lower-right rim, for a community
// user, health expert or circle. Set the size type first, then the person.
class HeadPortraitView : public QWidget
{
    Q_OBJECT
public:
    explicit HeadPortraitView(const QRectF& frame, QWidget* parent = nullptr);

    // 0 to 3: heads of 40, 55, 65 and 75 points; other types give no head. The view is 9 points
    // larger than the head so the icon fits.
    void setHeadPortraitType(int type);
    int headPortraitType() const { return m_type; }
    static int headSizeForType(int type);

    void setUser(const User& user);
    void setHealthExpert(const HealthExpert& healthExpert);
    void setCircle(const Circle& circle);
    const std::optional<User>& user() const { return m_user; }
    const std::optional<HealthExpert>& healthExpert() const { return m_healthExpert; }
    const std::optional<Circle>& circle() const { return m_circle; }

    ImageView* headPortrait() const { return m_headPortrait; }
    void setHeadPortrait(ImageView* headPortrait);
    ImageView* categoryIcon() const { return m_categoryIcon; }

private:
    void loadCategoryIcon(const QString& address);

    ImageView* m_headPortrait;
    ImageView* m_categoryIcon;
    int m_type = 0;
    std::optional<User> m_user;
    std::optional<HealthExpert> m_healthExpert;
    std::optional<Circle> m_circle;
};
