// Tinting a picture in the theme colour, in each blend mode, against its floor: the colour
// filled through the picture's own alpha by one QPainter pass (what a destination-in tint needs).
#include "ui/ImageHelpers.h"
#include "ui/TintCache.h"

#include "support/BenchMain.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A shaded round icon of `side` pixels, like the double-size icons screens tint.
QImage icon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(side / 2.0, side / 2.0, side / 2.0);
    shade.setColorAt(0, QColor(230, 230, 230));
    shade.setColorAt(1, QColor(40, 40, 40));
    p.setBrush(shade);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0, 0, side, side));
    return image;
}

void tint(benchmark::State& state, ImageHelpers::BlendMode mode)
{
    const QImage image = icon(int(state.range(0)));
    const QColor theme(8, 152, 255);
    // A tinted picture of the same size whose centre, opaque in the icon, took on colour.
    const QImage tinted = ImageHelpers::imageWithTintColor(image, theme, mode);
    const QColor centre = tinted.isNull() ? QColor() : tinted.pixelColor(tinted.width() / 2, tinted.height() / 2);
    if (tinted.size() != image.size() || centre.alpha() == 0 || centre.blue() <= centre.red())
        state.SkipWithError("the picture was not tinted");
    // Each round tints anew: the tint the app keeps for a picture it has tinted before would
    // otherwise be all that is timed.
    for (auto _ : state) {
        TintCache::clear();
        benchmark::DoNotOptimize(ImageHelpers::imageWithTintColor(image, theme, mode));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

// Floor: a copy of the picture with the colour filled through its alpha.
void BM_FloorFillThroughAlpha(benchmark::State& state)
{
    const QImage image = icon(int(state.range(0)));
    const QColor theme(8, 152, 255);
    for (auto _ : state) {
        QImage tinted = image.copy();
        QPainter painter(&tinted);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), theme);
        painter.end();
        benchmark::DoNotOptimize(tinted);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_TintDestinationIn(benchmark::State& state) { tint(state, ImageHelpers::BlendMode::DestinationIn); }
void BM_TintOverlay(benchmark::State& state) { tint(state, ImageHelpers::BlendMode::Overlay); }
void BM_TintLuminosity(benchmark::State& state) { tint(state, ImageHelpers::BlendMode::Luminosity); }

} // namespace

// A tab icon, a row icon and a large page picture.
BENCHMARK(BM_TintDestinationIn)->Arg(60)->Arg(250);
BENCHMARK(BM_TintOverlay)->Arg(60)->Arg(250);
BENCHMARK(BM_TintLuminosity)->Arg(60)->Arg(250)->Arg(640);
BENCHMARK(BM_FloorFillThroughAlpha)->Arg(60)->Arg(250)->Arg(640);

int main(int argc, char** argv)
{
    const std::string floor = "a copy with the colour filled through its alpha (QPainter SourceIn)";
    // A destination-in tint is that fill: twice it at most. Overlay and luminosity blend every
    // pixel with the colour (luminosity through hue and lightness); a picture is tinted once
    // when a theme is chosen, so a few times the fill is still unfelt.
    const std::map<std::string, double> goals{
        {"BM_TintDestinationIn", 2}, {"BM_TintOverlay", 8}, {"BM_TintLuminosity", 15}};
    std::vector<RatioReport::Pair> pairs;
    for (const auto& [mode, goal] : goals) {
        for (const char* side : {"/60", "/250", "/640"})
            pairs.push_back({mode + side, std::string("BM_FloorFillThroughAlpha") + side, goal, floor});
    }
    return runWidgetBenchmarks(argc, argv, pairs);
}
