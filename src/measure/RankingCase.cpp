#include "measure/RankingCase.h"

#include "platform/foundation/NumberText.h"

#include <cmath>

namespace {

RankingCase::Line line(const char* key, double x)
{
    return {QString::fromUtf8(key), x};
}

RankingCase::Line emptyLine(double x)
{
    return {QStringLiteral(""), x};
}

void emptyFigure(RankingCase& r, RankingCase::FigureFrame frame)
{
    r.figureTouched = true;
    r.figure = QStringLiteral("");
    r.figureFrame = frame;
}

void set(RankingCase& r, RankingCase::Case kind, const char* headline, RankingCase::Line l1, RankingCase::Line l2)
{
    r.kind = kind;
    r.headline = QString::fromUtf8(headline);
    r.line1 = l1;
    r.line2 = l2;
}

} // namespace

bool RankingCase::known(double ranking)
{
    return std::isfinite(ranking) && ranking > 0;
}

RankingCase::Case RankingCase::band(double ranking)
{
    if (ranking < 20) return Case::B8c;
    if (ranking < 40) return Case::B8d;
    if (ranking < 50) return Case::B8e;
    if (ranking < 60) return Case::B8f;
    if (ranking < 70) return Case::B8g;
    if (ranking < 80) return Case::B8h;
    if (ranking < 90) return Case::B8i;
    return Case::B8j;
}

RankingCase RankingCase::decide(const Input& in)
{
    RankingCase r;
    const Line kept;
    if (in.baby) {
        if (in.monthAge == 36) {
            set(r, Case::A1, "DetectionViewController_alertFromBao", line("DetectionViewController_babyis3", 20),
                line("DetectionViewController_changeToNormal", 20));
            emptyFigure(r, FigureFrame::Kept);
        } else if (in.hasStoredMeasurement) {
            // The reference panel takes the status lines' rows, so it shows only in their place.
            r.kind = Case::A2;
            r.hideStatusLabels = true;
            r.showBabyPanel = true;
        } else if (in.reachable) {
            set(r, Case::A3, "DetectionViewController_baby", line("DetectionViewController_babyComOn", 20),
                emptyLine(-1));
            emptyFigure(r, FigureFrame::Kept);
        } else {
            set(r, Case::A4, "DetectionViewController_alertFromBao", line("noNetWork", 60), emptyLine(20));
            emptyFigure(r, FigureFrame::Empty);
        }
        return r;
    }

    if (in.visitor || in.type == 3) {
        set(r, in.visitor ? Case::B1 : Case::B4, in.visitor ? "warm_alert" : "DetectionViewController_alertFromBao",
            line("DetectionViewController_vistorNoPosition", 20), line("DetectionViewController_toReg", 20));
        emptyFigure(r, FigureFrame::Empty);
        return r;
    }
    if (in.type == 1) {
        set(r, Case::B2, "DetectionViewController_wait", line("DetectionViewController_positioning", 20), emptyLine(20));
        emptyFigure(r, FigureFrame::Empty);
        return r;
    }
    if (in.type == 2) {
        set(r, Case::B3, "DetectionViewController_sorry", line("DetectionViewController_badNet_1", 20),
            line("DetectionViewController_badNet_2", 20));
        emptyFigure(r, FigureFrame::Empty);
        return r;
    }
    if (in.age <= 10) {
        set(r, Case::B5, "warm_alert", line("DetectionViewController_noPositionForYoung", 0), emptyLine(-1));
        emptyFigure(r, FigureFrame::Kept);
        return r;
    }
    if (in.age < 18) {
        set(r, Case::B6, "warm_alert", line("DetectionViewController_noPositionFor18_1", 10),
            line("DetectionViewController_noPositionFor18_2", 10));
        emptyFigure(r, FigureFrame::Kept);
        return r;
    }

    const bool noRanking = !known(in.ranking);
    if (in.fatRate <= 5.0) {
        const bool zero = std::fabs(float(in.fatRate)) < 0.1f;
        r.headline = QStringLiteral("warm_alert");
        if (zero && !in.hasStoredMeasurement) {
            r.kind = Case::B7c;
        } else if (zero && (in.storedScaleType == 3 || in.storedScaleType == -1)) {
            r.kind = Case::B7a;
            r.line1 = line("您的脂肪率已超过最小限制", 50);
            r.line2 = line("无法显示！", 50);
            emptyFigure(r, FigureFrame::Kept);
        } else {
            r.kind = zero ? Case::B7b : Case::B7d;
            r.line1 = line("DetectionViewController_errorStyle_1", 10);
            r.line2 = line("DetectionViewController_errorStyle_2", 10);
            emptyFigure(r, FigureFrame::Kept);
        }
        if (in.hip == 0 && (in.screenScaleType == 3 || in.screenScaleType == -1)) {
            r.waistHipLines = true;
            r.lineFontSize = 17;
            r.line1 = line("需要设置腰臀围才能估算脂肪率等指标，", 20);
            r.line2 = line("请点击左上角头像设置您的腰臀围。", 20);
        }
        if (noRanking && !in.hasStoredMeasurement) {
            r.welcome = true;
            r.headline = QStringLiteral("DetectionViewController_welcome");
            r.line1 = line("DetectionViewController_pleaseStand", 20);
            r.line2 = emptyLine(-1);
            emptyFigure(r, FigureFrame::Kept);
        }
        return r;
    }

    r.figureShrinks = true;
    if (noRanking) {
        if (in.hasStoredMeasurement)
            set(r, Case::B8a, "DetectionViewController_alertFromBao", line("DetectionViewController_uploadFail", 20),
                line("DetectionViewController_scaleAgainForPosition", 20));
        else
            set(r, Case::B8b, "warm_alert", line("DetectionViewController_pleaseStand", 20), emptyLine(-1));
        emptyFigure(r, FigureFrame::Kept);
        return r;
    }

    static const char* const secondLines[] = {
        "DetectionViewController_changeStyle", "DetectionViewController_closeDoor", "DetectionViewController_upKit",
        "DetectionViewController_stronger",    "DetectionViewController_continueDo", "DetectionViewController_GodLike",
        "DetectionViewController_buyMe",       "DetectionViewController_hollyShit"};
    const Case kind = band(in.ranking);
    const int index = int(kind) - int(Case::B8c);
    const bool good = in.ranking >= 50;
    set(r, kind, good ? "DetectionViewController_youAreGood" : "DetectionViewController_alertFromBao",
        line(good ? "DetectionViewController_goodKit" : "DetectionViewController_onlyKit", 35),
        line(secondLines[index], 35));
    r.figureTouched = true;
    r.figure = NumberText::oneDecimal(in.ranking) + QLatin1Char('%');
    r.figureFrame = FigureFrame::Percentage;
    return r;
}
