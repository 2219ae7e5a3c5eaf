/*
 * Draws the tests' scores as one SVG chart. A single Plot, fitted to the points and a scale from 0
 * to a rounded top, places the rules, labels, line and dates alike. The line's dots refer by id to
 * the marker from score_chart_drawings, so the page must hold that marker too.
 */
#include "report/views/page/score_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/views/page/svg_drawing.h"
#include "report/views/text/number_text.h"

namespace {

constexpr LineLook SCORE_LINE = {"#2e7d4f", "score-dot"};

double score_of(const TestPoint& point) { return point.score; }

// A round number at or above the value, for the top of a chart.
double round_top(double value) {
    // Keeps zero away from log10, and gives a chart without scores a range that Plot::y can divide
    // by.
    if (value <= 1) {
        return 1;
    }
    // For 37 the power is 10, so 10 and 20 fall short and 50 is the top.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (value <= step * power) {
            return step * power;
        }
    }
    return 10 * power;
}

}  // namespace

std::string score_chart_drawings() { return dot_marker(SCORE_LINE); }

std::string score_chart(const std::vector<TestPoint>& points) {
    double highest = 0;
    for (const TestPoint& point : points) {
        highest = std::max(highest, static_cast<double>(point.score));
    }
    const Plot plot = plot_of(points, 0, round_top(highest));
    std::string labels;
    std::string rules;  // across the chart at each label, as one path
    for (const double tick : {0.0, plot.high / 2, plot.high}) {
        char label[32];
        std::snprintf(label, sizeof label, "%g", tick);
        append_move(LEFT, plot.y(tick), rules);
        rules += "H" + tenths(CHART_WIDTH - RIGHT);
        labels += text_at(LEFT - 6, plot.y(tick) + 4, label, "end");
    }
    // SVG paints in order, so the rules come first and the scores' line lies over them.
    std::string svg = svg_open("Timed score of each test") + "<path d=\"" + rules + "\" stroke=\"#e3e7ee\"/>" + labels;
    svg += line(LEFT, CHART_HEIGHT - BOTTOM, CHART_WIDTH - RIGHT, CHART_HEIGHT - BOTTOM, "stroke=\"#8a93a6\"");
    svg += series(points, plot, score_of, SCORE_LINE);
    svg += date_ticks(plot);
    return svg + "</svg>";
}
