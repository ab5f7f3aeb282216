#include "reports/AnalysisDeepinReportViewController.h"

#include "community/rules/User.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/ScreenProfile.h"
#include "reports/AnalysisDeepinReportView.h"
#include "ui/CommonHelp.h"

AnalysisDeepinReportViewController::AnalysisDeepinReportViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("AnalysisDeepinReportViewController"));
}

void AnalysisDeepinReportViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    m_view = new AnalysisDeepinReportView(QRect(0, 0, ScreenProfile::width, ScreenProfile::pageHeight()), this);
    m_view->setObjectName(QStringLiteral("analysisDeepinReportView"));
    m_view->show();
    if (!m_headImage.isNull()) {
        m_view->setHeadImage(m_headImage);
    } else {
        User user;
        user.setAvatar(m_inputs.user(ReportInputs::Avatar));
        user.setGender(NumberText::intValue(m_inputs.user(ReportInputs::Sex)));
        m_view->setUser(user);
    }
    m_resultDic = DeepAssessmentValues::compute(
        m_inputs, CommonHelp::getUserAgeWithBirthday(m_inputs.user(ReportInputs::Birthday)));
    m_view->setResultDic(m_resultDic);
}
