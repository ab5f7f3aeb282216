#pragma once

#include <QString>

class CreateMyCircleSettingController;
class CreateMyCircleViewController;
class CreatedCircleHomeViewController;

// What the circle roads do on a circle's pages, as a user does it.
namespace CircleRoadSteps {

// On the create page: the name and the slogan typed, the page scrolled to its button.
void nameTheNewCircle(CreateMyCircleViewController* create, const QString& name, const QString& slogan);

// The home's gear, once it is offered, opens the settings; the page once it has read the circle
// and offers its action (退出圈子 or 删除圈子), else null with the failure added.
CreateMyCircleSettingController* openFromTheHome(CreatedCircleHomeViewController* home);
// The action tapped and confirmed, and the page left at once by its back button, before the
// server's answer; false, with the failure added, when the page stays.
bool actAndLeaveBeforeTheAnswer(CreateMyCircleSettingController* settings);

} // namespace CircleRoadSteps
