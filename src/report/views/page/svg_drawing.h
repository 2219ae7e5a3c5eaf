#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "report/class/student_summary.h"

// What the page's drawings are made of: SVG elements, and the frame of a chart on a time axis.

constexpr double CHART_WIDTH = 940;
constexpr double CHART_HEIGHT = 210;
// Room at the left for the ticks' labels, "100%" whole at the size printed.
constexpr double LEFT = 50;
constexpr double RIGHT = 34;
// Room above the plot for labels, so that no point at the top covers one.
constexpr double TOP = 40;
constexpr double BOTTOM = 34;

// Where a chart puts a test, by when it started, and a value.
struct Plot {
    double low;
    double high;
    bool has_known = false;        // whether any test's start is known
    std::int64_t first_start = 0;  // of the tests whose start is known
    std::int64_t last_start = 0;
    bool has_unknown = false;
    // Values under `squeezed_below` take only `squeezed_height` of the height; 0: none are squeezed.
    double squeezed_below = 0;
    double squeezed_height = 0;

    double x(const TestPoint& point) const;
    // The place of a moment on the axis of known starts.
    double x_at(std::int64_t seconds) const;
    double y(double value) const;
};

Plot plot_of(const std::vector<TestPoint>& points, double low, double high);

std::string svg_open(const std::string& label, double width = CHART_WIDTH, double height = CHART_HEIGHT,
                     const char* kind = "chart");
std::string text_at(double x, double y, const std::string& text, const char* anchor = "start");

// The most a label of the charts' font may take across.
double label_width(const std::string& text);
std::string line(double x1, double y1, double x2, double y2, const char* style);
// A path's move to a point, "M44 176", appended to the path's data.
void append_move(double x, double y, std::string& path);

// A test's start, 2024-03-04 09:05:07, or nothing where it is unknown.
std::string start_of(const TestPoint& point);
// A test's day, or "unknown day".
std::string day_of(const TestPoint& point);

// Dates at a few evenly spread moments, so that a gap between tests shows as a gap.
std::string date_ticks(const Plot& plot);

// How a chart's line is drawn: its colour, and the id of the marker that dots each of its tests.
struct LineLook {
    const char* colour;
    const char* dot_id;
};

// The dot of a line's tests, defined once for every chart of the page.
std::string dot_marker(const LineLook& look);

// A line through the tests' values, with a dot for each where there are not too many.
std::string series(const std::vector<TestPoint>& points, const Plot& plot, double (*value)(const TestPoint&),
                   const LineLook& look);
