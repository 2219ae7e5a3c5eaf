// What the page's drawings are made of: SVG elements, and the frame in
// which a chart plots a student's tests on a time axis.

#include "report/views/page/svg_drawing.h"

#include <algorithm>
#include <cmath>

#include "records/local_time.h"
#include "report/views/page/html_text.h"
#include "report/views/rows/test_rows.h"
#include "report/views/text/number_text.h"

namespace {

constexpr std::size_t MOST_DOTS = 240;
// A line of more tests than this is drawn through columns of pixels.
constexpr std::size_t MOST_CORNERS = 1000;
// The plot is at most 862 wide, so tests in time order fall in about 290 columns, each with four
// corners at most.
constexpr double PIXELS_A_COLUMN = 3;
constexpr int DATE_TICKS = 6;
// The room at the left for tests whose start is not known.
constexpr double UNKNOWN_ROOM = 24;

}  // namespace

Plot plot_of(const std::vector<TestPoint>& points, double low, double high) {
    Plot plot{low, high};
    for (const TestPoint& point : points) {
        if (!start_is_known(point.key)) {
            plot.has_unknown = true;
            continue;
        }
        const std::int64_t start = point.key.start_seconds;
        // The first known start sets both ends, since the 0 they begin with is no test's start and
        // would stretch the axis.
        plot.first_start = plot.has_known ? std::min(plot.first_start, start) : start;
        plot.last_start = plot.has_known ? std::max(plot.last_start, start) : start;
        plot.has_known = true;
    }
    return plot;
}

double Plot::x_at(std::int64_t seconds) const {
    const double left = LEFT + (has_unknown ? UNKNOWN_ROOM : 0);
    const double width = CHART_WIDTH - RIGHT - left;
    // Tests that all began at one moment stand in the middle, as there is no span to divide by.
    if (last_start == first_start) {
        return left + width / 2;
    }
    return left + width * static_cast<double>(seconds - first_start) / static_cast<double>(last_start - first_start);
}

double Plot::x(const TestPoint& point) const {
    return start_is_known(point.key) ? x_at(point.key.start_seconds) : LEFT;
}

double Plot::y(double value) const {
    const double clamped = std::clamp(value, low, high);
    double above_low = clamped - low;
    double range = high - low;
    // The values below squeezed_below are scaled to squeezed_height, and the rest keep their size.
    // With 60 and 10 on a scale of 0 to 100, the range is 100 - 60 + 10 = 50, and 30 stands at 5,
    // 60 at 10 and 80 at 30. Both branches meet at 10, so a line does not jump there.
    if (squeezed_height > 0) {
        range = high - squeezed_below + squeezed_height;
        above_low = clamped < squeezed_below ? (clamped - low) / (squeezed_below - low) * squeezed_height
                                             : squeezed_height + clamped - squeezed_below;
    }
    // SVG's y grows downward, hence the 1 minus: the highest value lands at 40 and the lowest at
    // 176.
    return TOP + (CHART_HEIGHT - TOP - BOTTOM) * (1 - above_low / range);
}

// An SVG element in an HTML page, which the parser puts in SVG's namespace
// itself.
std::string svg_open(const std::string& label, double width, double height, const char* kind) {
    return "<svg class=\"" + std::string(kind) + "\" viewBox=\"0 0 " + tenths(width) + " " + tenths(height) +
           "\" width=\"" + tenths(width) + "\" height=\"" + tenths(height) + "\" role=\"img\" aria-label=\"" +
           escaped(label) + "\">";
}

// A text anchored at its start says nothing of it, as that is SVG's own.
std::string text_at(double x, double y, const std::string& text, const char* anchor) {
    const std::string anchored =
        std::string(anchor) == "start" ? std::string() : std::string(" text-anchor=\"") + anchor + "\"";
    return "<text x=\"" + tenths(x) + "\" y=\"" + tenths(y) + "\"" + anchored + ">" + text + "</text>";
}

// How wide a label of the charts' font may be drawn, at most, so that labels
// spaced by it do not overlap.
double label_width(const std::string& text) {
    // 11-pixel digits and letters are at most about 7 pixels wide.
    return 7.2 * static_cast<double>(text.size()) + 6;
}

std::string line(double x1, double y1, double x2, double y2, const char* style) {
    return "<line x1=\"" + tenths(x1) + "\" y1=\"" + tenths(y1) + "\" x2=\"" + tenths(x2) + "\" y2=\"" + tenths(y2) +
           "\" " + style + "/>";
}

void append_move(double x, double y, std::string& path) {
    path += 'M';
    append_tenths(x, path);
    path += ' ';
    append_tenths(y, path);
}

std::string start_of(const TestPoint& point) {
    return start_is_known(point.key) ? iso_time(wall_clock_time(point.key.start_seconds), ' ') : std::string();
}

std::string day_of(const TestPoint& point) {
    // The first ten characters of the start are its date.
    return start_is_known(point.key) ? start_of(point).substr(0, 10) : std::string("unknown day");
}

// Dates at a few evenly spread moments, so that a gap between tests shows
// as a gap.
std::string date_ticks(const Plot& plot) {
    std::string svg;
    if (!plot.has_known) {
        return svg;
    }
    const std::int64_t span = plot.last_start - plot.first_start;
    const int ticks = span == 0 ? 1 : DATE_TICKS;
    double last_right = -1;  // of the last date written
    std::string marks;       // the ticks, as one path
    for (int t = 0; t < ticks; ++t) {
        const std::int64_t at = ticks == 1 ? plot.first_start : plot.first_start + span * t / (ticks - 1);
        const char* anchor = ticks == 1 ? "middle" : t == 0 ? "start" : t + 1 == ticks ? "end" : "middle";
        const std::string day = iso_date(day_number_of(at));
        const double width = label_width(day);
        const double x = plot.x_at(at);
        const double left = std::string(anchor) == "start" ? x
                            : std::string(anchor) == "end" ? x - width
                                                           : x - width / 2;
        // A date that would run into the one before is left out.
        if (left < last_right) {
            continue;
        }
        last_right = left + width;
        append_move(x, CHART_HEIGHT - BOTTOM, marks);
        marks += "v4";
        svg += text_at(x, CHART_HEIGHT - BOTTOM + 17, day, anchor);
    }
    return "<path d=\"" + marks + "\" stroke=\"#8a93a6\"/>" + svg;
}

namespace {

// The line's corners: every test where they are few, else of the tests in
// each column of pixels only the first, the lowest, the highest and the
// last, which draw the same line.
std::vector<std::size_t> corners(const std::vector<TestPoint>& points, const Plot& plot,
                                 double (*value)(const TestPoint&)) {
    std::vector<std::size_t> kept;
    if (points.size() <= MOST_CORNERS) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            kept.push_back(i);
        }
        return kept;
    }
    for (std::size_t begin = 0; begin < points.size();) {
        // The test at begin matches its own column, so end moves on at least once and the outer
        // loop finishes. Only tests next to each other in the list are gathered into one column.
        const long column = std::lround(plot.x(points[begin]) / PIXELS_A_COLUMN);
        std::size_t end = begin;
        std::size_t lowest = begin;
        std::size_t highest = begin;
        while (end < points.size() && std::lround(plot.x(points[end]) / PIXELS_A_COLUMN) == column) {
            lowest = value(points[end]) < value(points[lowest]) ? end : lowest;
            highest = value(points[end]) > value(points[highest]) ? end : highest;
            ++end;
        }
        // The extremes are put in list order, so that the line never runs back. For tests 10 to 15
        // with the lowest at 14 and the highest at 11, the corners are 10, 11, 14 and 15; a test
        // with two of these roles is kept once.
        for (const std::size_t i : {begin, std::min(lowest, highest), std::max(lowest, highest), end - 1}) {
            if (kept.empty() || kept.back() < i) {
                kept.push_back(i);
            }
        }
        begin = end;
    }
    return kept;
}

}  // namespace

std::string dot_marker(const LineLook& look) {
    return std::string("<marker id=\"") + look.dot_id +
           "\" markerUnits=\"userSpaceOnUse\" markerWidth=\"7\" markerHeight=\"7\" refX=\"3.5\" refY=\"3.5\">"
           "<circle cx=\"3.5\" cy=\"3.5\" r=\"3.2\" fill=\"" +
           look.colour + "\"/></marker>";
}

// A line through the tests' values, with a dot for each where there are
// not too many. The dots are the line's markers, drawn from one definition:
// each test's figures are in the table beneath the charts.
std::string series(const std::vector<TestPoint>& points, const Plot& plot, double (*value)(const TestPoint&),
                   const LineLook& look) {
    // A line thinned to its corners in each column of pixels is drawn to the
    // pixel, which looks the same in less room.
    const bool thinned = points.size() > MOST_CORNERS;
    const auto append = [&](double at, std::string& text) {
        if (thinned) {
            text += std::to_string(std::lround(at));
        } else {
            append_tenths(at, text);
        }
    };
    std::string path;
    for (const std::size_t i : corners(points, plot, value)) {
        if (!path.empty()) {
            path += ' ';
        }
        append(plot.x(points[i]), path);
        path += ',';
        append(plot.y(value(points[i])), path);
    }
    const std::string dots =
        points.size() <= MOST_DOTS ? std::string(" style=\"marker: url(#") + look.dot_id + ")\"" : std::string();
    return std::string("<polyline fill=\"none\" stroke=\"") + look.colour +
           "\" stroke-width=\"2\" stroke-linejoin=\"round\"" + dots + " points=\"" + path + "\"/>";
}
