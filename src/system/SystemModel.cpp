#include "system/SystemModel.h"

SystemModel SystemModel::initSettingCellModelWithImage(const QString& imageName, const QString& title, int renderFlag,
                                                       Target target, ScreenFactory viewController, int switchFlag)
{
    SystemModel model;
    model.imageName = imageName;
    model.title = title;
    model.renderFlag = renderFlag;
    model.target = target;
    model.viewController = std::move(viewController);
    model.switchFlag = switchFlag;
    return model;
}
