// The report's page as a browser shows it: headless Chromium loads the page
// made from the fixture, and what it rendered is checked and kept.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "browser.h"
#include "records/answers_format.h"
#include "records_text.h"
#include "report_run.h"
#include "scratch_directory.h"

namespace {

const std::filesystem::path KEPT = QUORVIL_SCREENSHOTS;
const std::filesystem::path PAGE = KEPT / "report-page.html";
constexpr int WIDTH = 1100;

void keep(const std::filesystem::path& name, const std::string& bytes) {
    std::ofstream(KEPT / name, std::ios::binary) << bytes;
}

class ReportPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("TZ", "UTC0", 1);
        tzset();
        std::filesystem::create_directories(KEPT);
        const std::filesystem::path original = std::filesystem::current_path();
        std::filesystem::current_path(QUORVIL_FIXTURES);
        made_ = run_report_with({"--format", "html", "-o", PAGE.string(), "class_records.txt"});
        std::filesystem::current_path(original);
        browser_ = std::make_unique<HeadlessBrowser>();
        opened_ = browser_->open(file_url(PAGE.string()), WIDTH, 900);
    }

    static void TearDownTestSuite() { browser_.reset(); }

    void SetUp() override {
        ASSERT_EQ(made_.status, 0) << made_.errors;
        ASSERT_TRUE(opened_) << "Chromium did not load the page";
    }

    static HeadlessBrowser& browser() { return *browser_; }

private:
    inline static ReportRun made_;
    inline static std::unique_ptr<HeadlessBrowser> browser_;
    inline static bool opened_ = false;
};

TEST_F(ReportPage, FetchesNothingButItself) {
    const auto requests = browser().events("Network.requestWillBeSent");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0]["params"]["request"]["url"], file_url(PAGE.string()));
}

// A main landmark holds the report, and the page's icon is in the page, so
// that nothing is asked for.
TEST_F(ReportPage, HasAMainLandmarkAndAnIconOfItsOwn) {
    EXPECT_EQ(browser().evaluate("document.querySelectorAll('main').length"), 1);
    EXPECT_EQ(browser().evaluate("document.querySelectorAll('main section.student').length"), 6);
    EXPECT_EQ(browser().evaluate("document.querySelector('link[rel=icon]').href.slice(0, 19)"), "data:image/svg+xml,");
}

TEST_F(ReportPage, OpensWithoutAWarningAndRunsNoScript) {
    for (const auto& entry : browser().events("Log.entryAdded")) {
        const std::string level = entry["params"]["entry"]["level"];
        EXPECT_TRUE(level != "warning" && level != "error") << entry.dump();
    }
    EXPECT_TRUE(browser().events("Runtime.exceptionThrown").empty());
    EXPECT_TRUE(browser().events("Runtime.consoleAPICalled").empty());
    EXPECT_EQ(browser().evaluate("document.scripts.length"), 0);
    EXPECT_EQ(browser().evaluate("document.querySelectorAll('[onload],[onerror],[onclick]').length"), 0);
}

// A name such as <script> is shown as its characters, and bytes that are
// not UTF-8 as U+FFFD.
TEST_F(ReportPage, ShowsRecordedNamesAsText) {
    const nlohmann::json names =
        browser().evaluate("[...document.querySelectorAll('section.student h2')].map(h => h.textContent)");
    EXPECT_EQ(names, nlohmann::json({"<script>alert(1)</script> \xEF\xBF\xBD", "=SUM(A1)", "Ann", "ann ", "Bob",
                                     "Zo\xC3\xAB \xC4\x8C"
                                     "apek \xE6\x9D\x8E"}));
}

TEST_F(ReportPage, DrawsEveryChartWithinThePageWidth) {
    EXPECT_LE(browser().evaluate("document.documentElement.scrollWidth"), WIDTH);
    // Two charts and a calendar for each of the six students.
    const nlohmann::json charts = browser().evaluate(
        "[...document.querySelectorAll('section.student svg')].map(s => { const r = s.getBoundingClientRect(); "
        "return [Math.round(r.width), Math.round(r.height), s.querySelectorAll('polyline, circle, rect, "
        "path').length]; })");
    ASSERT_EQ(charts.size(), 18U);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        EXPECT_GE(charts[i][0], i % 3 == 2 ? 60 : 800) << i;
        EXPECT_GE(charts[i][1], 100) << i;
        EXPECT_GE(charts[i][2], 1) << i;
    }
    // Nothing in the tables is wider than its cell.
    EXPECT_EQ(browser().evaluate("[...document.querySelectorAll('td')].filter(c => c.scrollWidth > c.clientWidth + "
                                 "1).length"),
              0);
}

// The bands are drawn once in the page, and every percentage chart draws
// them from there, across its width.
TEST_F(ReportPage, ShadesEachGradeBandOfThePercentageChart) {
    const nlohmann::json fills = browser().evaluate(
        "[...document.querySelector(document.querySelector('section.student svg.chart use').getAttribute('href'))"
        ".querySelectorAll('rect')].map(r => r.getAttribute('fill'))");
    // A band for each letter, its grades with a plus among them.
    EXPECT_EQ(fills.size(), 5U);
    EXPECT_EQ(std::set<std::string>(fills.begin(), fills.end()).size(), 5U);
    const nlohmann::json drawn = browser().evaluate(
        "[...document.querySelectorAll('section.student figure:first-child svg.chart')].map(s => { const u = "
        "s.querySelector('use'); return u ? Math.round(u.getBoundingClientRect().width) : 0; })");
    ASSERT_EQ(drawn.size(), 6U);
    for (const auto& width : drawn) {
        EXPECT_GE(width.get<int>(), 800);
    }
}

// Each level of the calendar is at least 3:1 against the next, and a day
// practised shows its count as well as its colour.
TEST_F(ReportPage, TellsTheDaysPractisedByCountAsWellAsByColour) {
    const nlohmann::json ratios = browser().evaluate(
        "(() => { const luminance = c => { const v = c.match(/\\d+/g).slice(0, 3).map(x => { x /= 255; "
        "return x <= 0.04045 ? x / 12.92 : Math.pow((x + 0.055) / 1.055, 2.4); }); "
        "return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; }; "
        "const levels = [...new Set([...document.querySelectorAll('svg.calendar path')].map(r => "
        "getComputedStyle(r).stroke))].map(luminance).sort((a, b) => b - a); "
        "return levels.slice(1).map((l, i) => (levels[i] + 0.05) / (l + 0.05)); })()");
    // The fixture has no day of more than one test: two levels.
    ASSERT_EQ(ratios.size(), 1U);
    for (const auto& ratio : ratios) {
        EXPECT_GE(ratio.get<double>(), 3.0);
    }
    // Bob's three tests, a test on each of two days: each count drawn in
    // the box of a day practised, the boxes as the browser lays them out.
    const nlohmann::json days = browser().evaluate(
        "(() => { const count = document.querySelector('#student-5 svg.calendar text.count'); "
        "const boxes = [...document.querySelectorAll('#student-5 svg.calendar path.t1, #student-5 svg.calendar "
        "path.t2')].flatMap(p => p.getAttribute('d').split('M').filter(m => m).map(m => { const [x, y] = "
        "m.split('h')[0].split(' ').map(Number); return [x, y]; })); "
        "return [...count.textContent].map((c, i) => { const box = count.getExtentOfChar(i); const x = box.x + "
        "box.width / 2, y = box.y + box.height / 2; return [c, boxes.filter(([left, middle]) => x > left && x < left "
        "+ 15 && y > middle - 7.5 && y < middle + 7.5).length, boxes.length]; }); })()");
    EXPECT_EQ(days, nlohmann::json({{"1", 1, 2}, {"1", 1, 2}}));  // the third has no known day
}

// Every trend on one scale, 0 to 100%, across the 16 pixels of its height:
// Bob's from 70% to 90% spans a fifth of it, Ann's of 95% and 100% a
// twentieth, and a lower line lies lower.
TEST_F(ReportPage, DrawsEveryTrendOnOneScale) {
    const nlohmann::json lines = browser().evaluate(
        "[...document.querySelectorAll('td svg polyline')].map(p => { const ys = p.getAttribute('points').split(' ')"
        ".map(xy => Number(xy.split(',')[1])); return [Math.max(...ys) - Math.min(...ys), Math.max(...ys)]; })");
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_NEAR(lines[4][0].get<double>(), 3.2, 0.2);  // Bob: 75 70 90
    EXPECT_NEAR(lines[2][0].get<double>(), 0.8, 0.2);  // Ann: 95 100
    // Zoë's 45% lies below Ann's lowest, 95%.
    EXPECT_NEAR(lines[5][1].get<double>() - lines[2][1].get<double>(), 16 * 0.5, 0.2);
}

TEST_F(ReportPage, IsKeptAsAScreenshot) {
    const nlohmann::json shot =
        browser().call("Page.captureScreenshot", {{"format", "png"}, {"captureBeyondViewport", true}});
    ASSERT_TRUE(shot.is_object());
    const std::string png = from_base64(shot["data"]);
    keep("report-page.png", png);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_GT(png.size(), 50000U);
    // And the screen a teacher sees at one student's section.
    browser().evaluate("document.getElementById('student-5').scrollIntoView()");
    const nlohmann::json student = browser().call("Page.captureScreenshot", {{"format", "png"}});
    ASSERT_TRUE(student.is_object());
    keep("report-page-student.png", from_base64(student["data"]));
}

// Every cell of a grid tells its fact's state by a mark and by its tooltip's
// counts, and its colour says the same as its mark.
TEST_F(ReportPage, TellsEachFactOfAGridByMarkAndTooltipNotByColourAlone) {
    // Each grid's rows of cells.
    const nlohmann::json grids = browser().evaluate(
        "[...document.querySelectorAll('section.student table.grid')].map(t => [...t.tBodies[0].rows].map(r => "
        "[...r.cells].slice(1).map(c => [c.textContent, c.title, getComputedStyle(c).backgroundColor])))");
    ASSERT_TRUE(grids.is_array());
    ASSERT_FALSE(grids.empty());
    std::map<std::string, std::set<std::string>> marks_by_colour;
    std::set<std::string> marks;
    for (const auto& rows : grids) {
        for (std::size_t left = 0; left < rows.size(); ++left) {
            for (std::size_t right = 0; right < rows[left].size(); ++right) {
                const auto& cell = rows[left][right];
                const std::string mark = cell[0];
                const std::string title = cell[1];
                EXPECT_FALSE(mark.empty());
                // A fact's figures on or above the diagonal; below it the
                // same mark and colour, as 8 * 3 is 3 * 8.
                if (left <= right) {
                    EXPECT_NE(title.find(" * "), std::string::npos) << title;
                } else {
                    EXPECT_EQ(title, "");
                    EXPECT_EQ(cell[0], rows[right][left][0]);
                    EXPECT_EQ(cell[2], rows[right][left][2]);
                }
                marks_by_colour[cell[2]].insert(mark);
                marks.insert(mark);
            }
        }
    }
    // Fluent, slow, missed and not asked, each with a mark of its own.
    EXPECT_EQ(marks_by_colour.size(), 4U);
    EXPECT_EQ(marks.size(), 4U);
    for (const auto& [colour, shown] : marks_by_colour) {
        EXPECT_EQ(shown.size(), 1U) << colour;
    }
    EXPECT_EQ(browser().evaluate("document.querySelector('#student-3 td[title^=\"7 * 8\"]').title"),
              "7 * 8: missed; 1 of 2 wrong, median 4.2 s");
    EXPECT_EQ(browser().evaluate("document.querySelector('#student-3 td[title^=\"7 * 8\"]').textContent"), "✗");
    // What a parent asks first, in plain words.
    EXPECT_EQ(browser().evaluate("document.querySelector('#student-3 p.plain').textContent"),
              "Practised on 2 days. Knows 31 facts well (fluent); 2 to practise.");
    // Without a mouse: a cell that takes the focus shows its figures.
    EXPECT_EQ(browser().evaluate("(() => { const cell = document.querySelector('#student-3 td[title^=\"7 * 8\"]'); "
                                 "cell.focus(); return [document.activeElement === cell, "
                                 "getComputedStyle(cell, '::after').content]; })()"),
              nlohmann::json({true, "\"7 * 8: missed; 1 of 2 wrong, median 4.2 s\""}));
    // The class's cells show how many students have each fact to practise.
    const nlohmann::json class_cells = browser().evaluate(
        "[...document.querySelectorAll('section.class-facts table.grid td')].map(c => [c.textContent, c.title])");
    ASSERT_FALSE(class_cells.empty());
    const std::regex practising(R"(\d+ \* \d+: (\d+) of \d+ students to practise; .*)");
    for (const auto& cell : class_cells) {
        const std::string mark = cell[0];
        const std::string title = cell[1];
        std::smatch figures;
        if (std::regex_match(title, figures, practising)) {
            EXPECT_EQ(mark, figures[1] == "0" ? std::string("✓") : figures[1].str()) << title;
        } else if (!title.empty()) {
            EXPECT_EQ(mark, "·") << title;
        }
    }
    const nlohmann::json widest = browser().evaluate(
        "Math.max(...[...document.querySelectorAll('div.diagnosis')].map(d => d.getBoundingClientRect().right))");
    EXPECT_LE(widest.get<double>(), WIDTH);
    for (const auto& [part, file] :
         {std::pair<const char*, const char*>{"#student-3 div.diagnosis", "report-page-facts.png"},
          {"section.class-facts", "report-page-class-facts.png"}}) {
        browser().evaluate(std::string("document.querySelector('") + part + "').scrollIntoView()");
        const nlohmann::json shot = browser().call("Page.captureScreenshot", {{"format", "png"}});
        ASSERT_TRUE(shot.is_object());
        keep(file, from_base64(shot["data"]));
    }
}

// The class overview and the class's facts first, then each student from a
// page of their own, charts side by side.
TEST_F(ReportPage, PrintsEachStudentOnAPageOfItsOwn) {
    const nlohmann::json printed = browser().call("Page.printToPDF", {{"printBackground", true}});
    ASSERT_TRUE(printed.is_object());
    const std::string pdf = from_base64(printed["data"]);
    keep("report-page.pdf", pdf);
    const std::regex page_object(R"(/Type\s*/Page[^s])");
    const auto pages = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page_object), std::sregex_iterator());
    EXPECT_EQ(pages, 7);
}

// On a narrow phone only the wide tables scroll, each in its own box.
TEST_F(ReportPage, ScrollsNoWiderThanAPhoneOf320Pixels) {
    browser().call("Emulation.setDeviceMetricsOverride",
                   {{"width", 320}, {"height", 640}, {"deviceScaleFactor", 1}, {"mobile", false}});
    EXPECT_LE(browser().evaluate("document.documentElement.scrollWidth"), 320);
    const nlohmann::json overflowing = browser().evaluate(
        "[...document.querySelectorAll('main *')].filter(e => e.getBoundingClientRect().right > 321 && "
        "!e.closest('.wide, .chart-box')).map(e => e.tagName)");
    EXPECT_EQ(overflowing, nlohmann::json::array());
    const nlohmann::json shot = browser().call("Page.captureScreenshot", {{"format", "png"}});
    ASSERT_TRUE(shot.is_object());
    keep("report-page-320.png", from_base64(shot["data"]));
    browser().call("Emulation.setDeviceMetricsOverride",
                   {{"width", WIDTH}, {"height", 900}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

// On a phone the overview keeps the name, the last day, the last result and
// the trend with nothing to scroll; chart text stays at 10 pixels or more,
// a chart scrolling instead; every region that scrolls can be reached from
// the keyboard; a skip link, and a link back to the overview from each
// student. (The rules of axe-core that these pages met are checked here in
// the browser itself.)
TEST_F(ReportPage, ServesAPhoneOf375And320Pixels) {
    for (const int width : {375, 320}) {
        browser().call("Emulation.setDeviceMetricsOverride",
                       {{"width", width}, {"height", 740}, {"deviceScaleFactor", 1}, {"mobile", false}});
        EXPECT_EQ(browser().evaluate("[...document.querySelectorAll('table.overview thead th')]"
                                     ".filter(th => th.offsetWidth > 0).map(th => th.textContent)"),
                  nlohmann::json({"Student", "Last day", "Last", "Trend"}))
            << width;
        EXPECT_EQ(browser().evaluate("(() => { const box = document.querySelector('#overview .wide'); "
                                     "return box.scrollWidth <= box.clientWidth; })()"),
                  true)
            << width;
        const nlohmann::json smallest = browser().evaluate(
            "Math.min(...[...document.querySelectorAll('svg.chart text, svg.calendar text')].map(t => { "
            "const svg = t.ownerSVGElement; return parseFloat(getComputedStyle(t).fontSize) * "
            "svg.getBoundingClientRect().width / svg.viewBox.baseVal.width; }))");
        EXPECT_GE(smallest.get<double>(), 10.0) << width;
        EXPECT_EQ(browser().evaluate("[...document.querySelectorAll('body *')].filter(e => { "
                                     "const s = getComputedStyle(e); return (s.overflowX == 'auto' || "
                                     "s.overflowX == 'scroll') && e.scrollWidth > e.clientWidth && e.tabIndex < 0; "
                                     "}).map(e => e.className)"),
                  nlohmann::json::array())
            << width;
        browser().evaluate("window.scrollTo(0, 0)");
        const nlohmann::json shot = browser().call("Page.captureScreenshot", {{"format", "png"}});
        ASSERT_TRUE(shot.is_object());
        keep("report-page-phone-" + std::to_string(width) + ".png", from_base64(shot["data"]));
    }
    EXPECT_EQ(browser().evaluate("document.querySelector('a.skip').getAttribute('href')"), "#overview");
    EXPECT_EQ(browser().evaluate("document.querySelectorAll('section.student p.back a[href=\"#overview\"]').length"),
              browser().evaluate("document.querySelectorAll('section.student').length"));
    browser().call("Emulation.setDeviceMetricsOverride",
                   {{"width", WIDTH}, {"height", 900}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

// The rules of axe-core, as its own script checks them in Chromium, at a
// desk's width and at two phones'.
TEST_F(ReportPage, MeetsEveryRuleOfAxeCore) {
    const std::string axe = contents_of(QUORVIL_AXE_CORE);
    ASSERT_FALSE(axe.empty()) << QUORVIL_AXE_CORE;
    browser().evaluate(axe);
    for (const int width : {1280, 375, 320}) {
        browser().call("Emulation.setDeviceMetricsOverride",
                       {{"width", width}, {"height", 900}, {"deviceScaleFactor", 1}, {"mobile", false}});
        EXPECT_EQ(browser().settled("axe.run(document, {resultTypes: ['violations']}).then(found => "
                                    "found.violations.map(rule => rule.id + ' (' + rule.nodes.length + '): ' + "
                                    "rule.nodes[0].target.join(' ')))"),
                  nlohmann::json::array())
            << width;
    }
    browser().call("Emulation.setDeviceMetricsOverride",
                   {{"width", WIDTH}, {"height", 900}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

// Thirty tests of Dee, each with another bound and all right, and Eve's two
// on one day: no label of a chart runs into another, and no point covers
// one, as the browser drew them.
TEST(ReportPageLabels, NeitherOverlapNorLieUnderAPoint) {
    setenv("TZ", "UTC0", 1);
    tzset();
    std::filesystem::create_directories(KEPT);
    std::string records;
    for (int test = 0; test < 30; ++test) {
        BlockLines lines;
        lines.student = "Test results for Dee:";
        const std::string minute = (test < 10 ? "0" : "") + std::to_string(test);
        lines.start = "Starting time:  Mon Mar 04 10:" + minute + ":00 2024";
        lines.end = "Ending time:    Mon Mar 04 10:" + minute + ":50 2024";
        lines.range = "Factor range [-" + std::to_string(test + 2) + "," + std::to_string(test + 2) + "]";
        lines.set_results(20, "50");
        records += lines.text();
    }
    records += block("Eve") + block("Eve");
    const std::filesystem::path folder = KEPT / "labels";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "records.txt", std::ios::binary) << records;
    const std::filesystem::path page = folder / "page.html";
    const ReportRun made =
        run_report_with({"--format", "html", "-o", page.string(), (folder / "records.txt").string()});
    ASSERT_EQ(made.status, 0) << made.errors;
    HeadlessBrowser browser;
    ASSERT_TRUE(browser.open(file_url(page.string()), WIDTH, 900));
    const nlohmann::json clashes = browser.evaluate(
        "(() => { const meet = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 && "
        "Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5; const found = []; let dotted = 0; "
        "for (const svg of document.querySelectorAll('svg.chart')) { "
        "const texts = [...svg.querySelectorAll('text')]; "
        "const dots = [...svg.querySelectorAll('polyline[style*=marker]')].flatMap(p => { const m = "
        "p.getScreenCTM(); return [...p.points].map(q => { const x = m.a * q.x + m.e, y = m.d * q.y + m.f, r = 3.2 * "
        "m.a; dotted += 1; return {left: x - r, right: x + r, top: y - r, bottom: y + r}; }); }); "
        "texts.forEach((t, i) => { const box = t.getBoundingClientRect(); "
        "texts.slice(i + 1).forEach(u => { if (meet(box, u.getBoundingClientRect())) found.push(t.textContent + "
        "' / ' + u.textContent); }); "
        "dots.forEach(d => { if (meet(box, d)) found.push(t.textContent + ' under a point'); }); }); } "
        "return {found, dotted}; })()");
    EXPECT_EQ(clashes["found"], nlohmann::json::array());
    // Each of the 32 tests has its dot in each of the two charts.
    EXPECT_EQ(clashes["dotted"], 64);
    // The bound is still told where it changed, as far as there is room.
    EXPECT_GE(browser
                  .evaluate("[...document.querySelectorAll('svg.chart text')].filter(t => "
                            "t.textContent.startsWith('bound ')).length")
                  .get<int>(),
              3);
}

// The output of a command, as a shell runs it.
std::string output_of(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, got);
        }
        pclose(pipe);
    }
    return text;
}

// The text of one printed page, as pdftotext reads it.
std::string page_text(const std::filesystem::path& pdf, int page) {
    return output_of("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() +
                     "' - 2>/dev/null");
}

std::string stamp_at(std::time_t at) {
    std::tm time{};
    gmtime_r(&at, &time);
    char text[32];
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &time);
    return text;
}

// A class of 28 as a term leaves it: three tests a week from September to
// mid-December, with their answers, one student in seven often wrong, one
// practising factors up to 20.
std::vector<std::string> write_class_of_28(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const char* first : {"Amelie", "Ben", "Chen", "Dara", "Eitan", "Fatima", "Grace"}) {
        for (const char* last : {"Durand", "Okafor", "Wei", "Byrne"}) {
            names.push_back(std::string(first) + " " + last);
        }
    }
    names.back() = "Grace Featherstonehaugh-Cholmondeley";
    std::string records;
    std::string answers;
    std::uint32_t draw = 1;
    const std::time_t term = 1756717200;  // 2025-09-01 09:00 UTC
    for (int day = 0; day < 15 * 7; day += day % 7 == 4 ? 3 : 2) {
        for (std::size_t student = 0; student < names.size(); ++student) {
            const std::time_t start = term + day * 86400 + static_cast<std::time_t>(student) * 300;
            // The longest name practises the largest grid.
            const std::int32_t bound = student + 1 == names.size() ? 20 : 12;
            const std::string stamp = stamp_at(start);
            AnswerLine lines[20];
            int right = 0;
            for (int number = 0; number < 20; ++number) {
                draw = draw * 1103515245U + 12345U;
                const auto left = static_cast<std::int32_t>(draw >> 16) % bound + 1;
                const auto other = static_cast<std::int32_t>(draw >> 8) % bound + 1;
                const bool was_right = static_cast<std::size_t>(draw >> 24) % 100 >= (student % 7 == 0 ? 30U : 3U);
                right += was_right ? 1 : 0;
                lines[number] = {number + 1, left, '*', other, left * other, true, left * other + (was_right ? 0 : 1),
                                 was_right,  25};
            }
            BlockLines block;
            block.student = "Test results for " + names[student] + ":";
            block.start = "Starting time:  " + stamp;
            block.end = "Ending time:    " + stamp_at(start + 60);
            block.set_results(right, "60");
            block.range = "Factor range [-" + std::to_string(bound) + "," + std::to_string(bound) + "]";
            records += block.text();
            char text[20 * ANSWER_LINE_CAPACITY];
            answers.append(text, format_answer_lines(names[student].c_str(), stamp.c_str(), lines, 20, text));
        }
    }
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "records.txt", std::ios::binary) << records;
    std::ofstream(folder / "answers.txt", std::ios::binary) << answers;
    return names;
}

// Printed on paper of the size given in inches: the pages' texts.
std::vector<std::string> printed_pages(const std::filesystem::path& page, const std::string& paper, double width,
                                       double height) {
    HeadlessBrowser browser;
    EXPECT_TRUE(browser.open(file_url(page.string()), WIDTH, 900));
    const nlohmann::json pdf =
        browser.call("Page.printToPDF", {{"printBackground", true}, {"paperWidth", width}, {"paperHeight", height}});
    std::vector<std::string> pages;
    if (!pdf.is_object()) {
        ADD_FAILURE() << "Chromium printed nothing";
        return pages;
    }
    const std::filesystem::path printed = page.parent_path() / ("page-" + paper + ".pdf");
    std::ofstream(printed, std::ios::binary) << from_base64(pdf["data"]);
    const std::string info = output_of("pdfinfo '" + printed.string() + "' 2>/dev/null");
    std::smatch count;
    if (!std::regex_search(info, count, std::regex(R"(Pages:\s+(\d+))"))) {
        ADD_FAILURE() << "pdfinfo read no pages";
        return pages;
    }
    for (int number = 1; number <= std::stoi(count[1]); ++number) {
        pages.push_back(page_text(printed, number));
    }
    // The class's page and the first student's, as pictures to look at.
    output_of("pdftoppm -r 60 -png -f 1 -l 2 '" + printed.string() + "' '" +
              (page.parent_path() / ("page-" + paper)).string() + "' 2>/dev/null");
    // Each word's box is its font's size and some: 8 points of text make a
    // box of more than 8.8. No word begins in the page's margin of 12 mm,
    // where it would be cut, as "100%" was; a point of a glyph's side may.
    const std::string boxes = output_of("pdftotext -bbox '" + printed.string() + "' - 2>/dev/null");
    const std::regex word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<)re");
    const double margin = 12 / 25.4 * 72;
    for (auto found = std::sregex_iterator(boxes.begin(), boxes.end(), word); found != std::sregex_iterator();
         ++found) {
        const double box = std::stod((*found)[3]) - std::stod((*found)[2]);
        EXPECT_GE(box, 8.8) << "smaller than 8 points: " << (*found)[4];
        EXPECT_GE(std::stod((*found)[1]), margin - 1) << "in the margin: " << (*found)[4];
    }
    return pages;
}

// The class on one page, then each student on one of their own, on Letter
// and on A4 alike, no text under 8 points, a name broken between its words
// only; every test is still on the screen.
TEST(ReportPagePrint, PrintsTheClassOnOnePageThenEachStudentOnOne) {
    setenv("TZ", "UTC0", 1);
    tzset();
    // A folder named as a teacher names one, so that the heading's path takes
    // two lines on paper wherever the build is.
    const std::filesystem::path folder = KEPT / "print" / "Class 5B, autumn term 2025, the computer by the window";
    const std::vector<std::string> names = write_class_of_28(folder);
    const ReportRun made = run_report_with({"--format", "html", "--until", "2025-12-14", "-o",
                                            (folder / "page.html").string(), (folder / "records.txt").string()});
    ASSERT_EQ(made.status, 0) << made.errors;
    const struct {
        const char* name;
        double width;
        double height;
    } papers[] = {{"letter", 8.5, 11.0}, {"a4", 8.27, 11.69}};
    for (const auto& paper : papers) {
        const std::vector<std::string> pages =
            printed_pages(folder / "page.html", paper.name, paper.width, paper.height);
        ASSERT_EQ(pages.size(), names.size() + 1) << paper.name;
        EXPECT_NE(pages[0].find("Class overview"), std::string::npos);
        EXPECT_NE(pages[0].find("Facts of the class"), std::string::npos);
        std::set<std::string> headed;
        for (std::size_t page = 1; page < pages.size(); ++page) {
            headed.insert(pages[page].substr(0, pages[page].find('\n')));
            EXPECT_NE(pages[page].find("The last 3 of 45 tests"), std::string::npos) << pages[page];
            // Of a list, four items on paper.
            const std::regex forgiven("left the review list on");
            EXPECT_LE(std::distance(std::sregex_iterator(pages[page].begin(), pages[page].end(), forgiven),
                                    std::sregex_iterator()),
                      4)
                << pages[page];
            // Those three rows, their right answers each on a line of its own.
            const std::regex right_of_20("\n\\d+ of 20(?=\n)");
            EXPECT_EQ(std::distance(std::sregex_iterator(pages[page].begin(), pages[page].end(), right_of_20),
                                    std::sregex_iterator()),
                      3)
                << pages[page];
            EXPECT_NE(pages[page].find("Practised on 45 days."), std::string::npos) << pages[page];
            EXPECT_TRUE(std::regex_search(pages[page], std::regex(R"(Results (rising|steady|falling): \d+% in the)")))
                << pages[page];
        }
        EXPECT_EQ(headed, std::set<std::string>(names.begin(), names.end()));
        for (const std::string& page : pages) {
            EXPECT_EQ(page.find("Featherstonehaug\n"), std::string::npos) << page;
        }
    }
}

}  // namespace
