#include "report/views/page/percent_chart.h"

#include <algorithm>
#include <map>

#include "records/grading.h"
#include "report/views/page/svg_drawing.h"
#include "report/views/text/number_text.h"

namespace {

constexpr std::size_t MOST_BOUND_LABELS = 10;
constexpr std::size_t MOST_BOUND_CHANGES = 40;

struct GradeBand {
    std::int32_t lowest;
    std::int32_t highest;
    char letter;
};

// The grades' bands, read off the drill's own grading so that they agree.
std::vector<GradeBand> grade_bands() {
    std::vector<GradeBand> bands;
    for (std::int32_t percent = 0; percent <= 100; ++percent) {
        char grade[GRADE_TEXT_CAPACITY];
        const char letter = letter_grade(percent, grade)[0];
        if (bands.empty() || bands.back().letter != letter) {
            bands.push_back({percent, percent, letter});
        }
        bands.back().highest = percent;
    }
    return bands;
}

const char* band_colour(char letter) {
    switch (letter) {
        case 'A':
            return "#dcf1e2";
        case 'B':
            return "#e3eefb";
        case 'C':
            return "#fbf3d5";
        case 'D':
            return "#fde6d2";
        default:
            return "#fadcdc";
    }
}

double percent_of(const TestPoint& point) { return point.percent; }

// Each change of the bound, dashed, labelled above the plot where no point
// reaches, in the upper of two rows where the lower has no room; a label
// that has room in neither is left out.
std::string bound_marks(const std::vector<TestPoint>& points, const Plot& plot) {
    std::size_t changes = 0;
    std::int32_t least = points.empty() ? 0 : points[0].factor_bound;
    std::int32_t greatest = least;
    for (std::size_t i = 1; i < points.size(); ++i) {
        changes += points[i].factor_bound != points[i - 1].factor_bound ? 1 : 0;
        least = std::min(least, points[i].factor_bound);
        greatest = std::max(greatest, points[i].factor_bound);
    }
    // Too many changes to draw apart are told as the range they span.
    if (changes > MOST_BOUND_CHANGES) {
        return text_at(LEFT + 2, TOP - 11,
                       "bound from " + std::to_string(least) + " to " + std::to_string(greatest) + ", changed " +
                           std::to_string(changes) + " times");
    }
    std::string svg;
    std::size_t labels = 0;
    double row_right[2] = {-1, -1};  // of the last label written in each row
    const double row_y[2] = {TOP - 11, TOP - 25};
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && points[i].factor_bound == points[i - 1].factor_bound) {
            continue;
        }
        const double x = plot.x(points[i]);
        if (i > 0) {
            svg += line(x, TOP, x, CHART_HEIGHT - BOTTOM, "stroke=\"#6b7280\" stroke-dasharray=\"4 3\"");
        }
        const std::string label = "bound " + std::to_string(points[i].factor_bound);
        const double width = label_width(label);
        // Near the right edge a label ends at its line; else it begins there.
        const bool from_the_left = x + width <= CHART_WIDTH - RIGHT;
        const double left = from_the_left ? x : x - width;
        for (int row = 0; row < 2 && labels < MOST_BOUND_LABELS; ++row) {
            if (left >= row_right[row]) {
                ++labels;
                row_right[row] = left + width;
                svg += text_at(from_the_left ? left + 2 : x - 2, row_y[row], label, from_the_left ? "start" : "end");
                break;
            }
        }
    }
    return svg;
}

constexpr LineLook PERCENT_LINE = {"#1d4e9e", "percent-dot"};

// Where a percentage is drawn: the F band no taller than the others, so that
// the grades above it are told apart.
Plot percent_plot(const std::vector<TestPoint>& points, const std::vector<GradeBand>& bands) {
    Plot plot = plot_of(points, 0, 100);
    plot.squeezed_below = bands[1].lowest;
    plot.squeezed_height = bands[1].highest - bands[1].lowest + 1;
    return plot;
}

}  // namespace

// The grade bands with their letters, the ticks of the percentages and the
// axis: the same in every percentage chart, and so drawn once.
std::string percent_chart_drawings() {
    const std::vector<GradeBand> bands = grade_bands();
    const Plot plot = percent_plot({}, bands);
    std::string svg = "<g id=\"percent-frame\">";
    for (const GradeBand& band : bands) {
        const double top = plot.y(band.highest == 100 ? 100 : band.highest + 1);
        svg += "<rect x=\"" + tenths(LEFT) + "\" y=\"" + tenths(top) + "\" width=\"" +
               tenths(CHART_WIDTH - LEFT - RIGHT) + "\" height=\"" + tenths(plot.y(band.lowest) - top) + "\" fill=\"" +
               band_colour(band.letter) + "\"/>";
    }
    std::map<char, std::pair<std::int32_t, std::int32_t>> letters;
    for (const GradeBand& band : bands) {
        auto [entry, added] = letters.emplace(band.letter, std::make_pair(band.lowest, band.highest));
        if (!added) {
            entry->second.first = std::min(entry->second.first, band.lowest);
            entry->second.second = std::max(entry->second.second, band.highest);
        }
    }
    for (const auto& [letter, range] : letters) {
        const double middle = (plot.y(range.first) + plot.y(range.second == 100 ? 100 : range.second + 1)) / 2;
        svg += text_at(CHART_WIDTH - RIGHT + 8, middle + 4, std::string(1, letter));
    }
    for (const int tick : {0, 60, 70, 80, 90, 100}) {
        svg += text_at(LEFT - 6, plot.y(tick) + 4, std::to_string(tick) + "%", "end");
    }
    svg += line(LEFT, CHART_HEIGHT - BOTTOM, CHART_WIDTH - RIGHT, CHART_HEIGHT - BOTTOM, "stroke=\"#8a93a6\"");
    return svg + "</g>" + dot_marker(PERCENT_LINE);
}

// The percentage of each test over the grade bands, with the bound marked
// where it changed.
std::string percent_chart(const std::vector<TestPoint>& points) {
    const Plot plot = percent_plot(points, grade_bands());
    std::string svg = svg_open("Percentage of each test, with the grade bands") + "<use href=\"#percent-frame\"/>";
    svg += bound_marks(points, plot);
    svg += series(points, plot, percent_of, PERCENT_LINE);
    svg += date_ticks(plot);
    return svg + "</svg>";
}
