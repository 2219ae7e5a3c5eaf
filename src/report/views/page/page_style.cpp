/*
 * Holds the page's look as two constant strings built into the program, so that the page needs no
 * style or image file beside it. The style finds its targets by the class names and column order
 * that the table, calendar and chart code writes, so a class renamed or a column moved there must
 * be followed here. The screen's rules come first, the narrow screen's next and the print rules
 * last: between selectors of equal weight the later rule wins, and that lets paper undo what the
 * screen set, as with on-paper. Including the header gives both constants external linkage, which
 * a namespace-scope const otherwise lacks.
 */
#include "report/views/page/page_style.h"

#include "report/views/page/page_tables.h"

// The style is plain text and cannot read TESTS_PRINTED, so its print rule tr:nth-last-child(n+4)
// holds the number by hand, as one more than the rows kept. Of ten rows it hides the first seven
// and leaves 8, 9 and 10, while tests_table writes "The last 3 of 10 tests" from the constant. A
// changed constant stops the build here until the selector follows: for five rows it would be n+6,
// with the 3 in this assertion made 5.
static_assert(TESTS_PRINTED == 3, "the style prints a student's last three tests");

// A whole link element, to be written into the page as it stands; passed through escaped, its tags
// would become text. The three literals join into one string, and the space that ends the second
// keeps stroke and stroke-width apart. The picture sits in href as a data URL: its angle brackets
// are percent-encoded, and the # of a colour is written %23, since a bare # would begin the URL's
// fragment and cut the drawing off there. The drawing's attributes take single quotes because a
// double quote would end href.
const char* const PAGE_ICON =
    "<link rel=\"icon\" href=\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'%3E"
    "%3Crect width='16' height='16' rx='3' fill='%232f5fb3'/%3E%3Cpath d='M4 4l8 8M12 4l-8 8' stroke='white' "
    "stroke-width='2'/%3E%3C/svg%3E\">";

// A raw string: its CSS comments go into the page with it, and a closing parenthesis directly
// before a double quote would end it early. The calendar's dash of 15px and gap of 2px must match
// CELL 15 and STEP 17 in practice_calendar.cpp: two weeks make a stroke of 17 + 15 = 32, drawn as
// day, gap, day. The numbers in table.tests are aligned by column position, which the optional
// Source column leaves alone because it comes tenth. The class in svg text.count outweighs the
// later svg text rule, so counts stay white at 10px.
const char* const PAGE_STYLE = R"(
:root { color-scheme: light; --ink: #1d2433; --muted: #5b6478; --line: #d8dde6; --accent: #2f5fb3; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 1000px; padding: 28px 24px 48px; background: #fff; color: var(--ink);
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Helvetica Neue", Arial, sans-serif; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 21px; margin: 0 0 6px; overflow-wrap: anywhere; }
header p, .facts, footer { color: var(--muted); margin: 0; }
footer { margin-top: 40px; font-size: 13px; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: 5px 8px; border-bottom: 1px solid var(--line); text-align: left; vertical-align: middle; }
th { font-size: 13px; font-weight: 600; color: var(--muted); border-bottom: 2px solid var(--line); }
td, th { white-space: nowrap; }
.n { text-align: right; }
td.name { white-space: normal; overflow-wrap: anywhere; min-width: 11em; }
.review table { width: auto; min-width: 20em; margin-top: 0.5em; }
.review caption { text-align: left; font-weight: bold; padding-bottom: 0.3em; }
a { color: var(--accent); text-decoration: none; }
section { margin-top: 36px; }
section.student { border-top: 3px solid var(--ink); padding-top: 14px; }
/* A student is laid out as the reader comes near, so that the page of a
   large class shows its first screen at once. */
section.student { content-visibility: auto; contain-intrinsic-size: auto 1500px; }
.charts { display: grid; grid-template-columns: minmax(0, 1fr); gap: 8px; }
figure { min-width: 0; }
figure { margin: 14px 0 0; }
figcaption { font-weight: 600; margin-bottom: 4px; }
svg { display: block; max-width: 100%; height: auto; }
/* What the charts draw alike, drawn by each from here. */
svg.shared { position: absolute; width: 0; height: 0; }
svg.chart { width: 100%; }
svg text.count { font-size: 10px; fill: #fff; pointer-events: none; text-anchor: middle; }
/* The calendar's three levels, each at least 3:1 against the next, so that
   they differ for eyes that see colour weakly. */
svg.calendar path { fill: none; stroke: #f4f5f7; stroke-width: 15px; stroke-dasharray: 15px 2px; }
svg.calendar path.t1 { stroke: #4f9a45; }
svg.calendar path.t2 { stroke: #1a4420; }
/* A drawing used from the shared one takes its text's look from the use. */
svg text, svg use { font: 11px system-ui, -apple-system, "Segoe UI", Roboto, Arial, sans-serif; fill: var(--muted); }
table.tests { font-size: 13px; margin-top: 18px; }
table.tests td, table.tests th { padding: 3px 8px; }
/* The tests' numbers: number, seconds, right, percent and score. */
table.tests :is(td, th):is(:nth-child(1), :nth-child(4), :nth-child(6), :nth-child(7), :nth-child(9)) {
  text-align: right; }
.empty { margin-top: 24px; font-size: 17px; }
h3 { font-size: 16px; margin: 14px 0 4px; }
.facts-beside { display: flex; flex-wrap: wrap; gap: 12px 28px; align-items: flex-start; }
table.grid { width: auto; border-collapse: collapse; font-size: 12px; }
table.grid caption { caption-side: top; text-align: left; font-weight: 600; margin-bottom: 4px; white-space: nowrap; }
.legend { font-size: 12px; color: var(--muted); margin: 4px 0 0; max-width: 24em; }
table.grid th, table.grid td { width: 1.9em; height: 1.9em; padding: 0; text-align: center; border: 1px solid var(--line); }
table.grid th { color: var(--muted); font-weight: 600; }
/* A fact's figures, shown at the foot of the screen while its cell has the
   focus, by a key or a touch, as well as in its tooltip; fixed, so that the
   grid's scrolling box does not cut them off. */
table.grid td[tabindex]:focus::after { content: attr(title); position: fixed; left: 8px; bottom: 8px; z-index: 2;
  max-width: calc(100vw - 16px); padding: 6px 10px; border-radius: 4px; background: var(--ink); color: #fff;
  font-size: 14px; font-weight: normal; text-align: left; white-space: normal; }
table.grid td, .mark.fluent { background: #cfe9d4; color: #14532d; }
table.grid td.not-asked { background: none; color: inherit; }
table.grid td.slow, .mark.slow { background: #fbe3a6; color: #6b4400; }
table.grid td.missed, .mark.missed { background: #f5b8b8; color: #7f1d1d; }
table.grid td.need-some, .mark.need-some { background: #fde7c4; color: #5c3a00; }
table.grid td.need-many, .mark.need-many { background: #f7b27a; color: #4a2300; }
table.grid td.need-most, .mark.need-most { background: #e8746a; color: #2b0000; }
.mark { display: inline-block; width: 1.5em; text-align: center; border-radius: 3px; }
.fact-lists { flex: 1 1 280px; min-width: 0; }
.fact-list ul { margin: 0; padding-left: 0; list-style: none; }
.fact-list li { margin: 2px 0; }
.wide { overflow-x: auto; max-width: 100%; }
.skip { position: absolute; left: -9999px; }
.skip:focus { position: static; display: inline-block; margin-bottom: 8px; }
.back { margin: 4px 0 0; font-size: 13px; }
/* A phone keeps the name, the last day, the last result and the trend, and
   scrolls a chart rather than shrink its text below 10 pixels. */
@media (max-width: 600px) {
  body { padding: 16px 10px 32px; }
  .overview .more { display: none; }
  .overview td.name { min-width: 0; }
  .overview th, .overview td { padding: 4px 5px; }
  .chart-box { overflow-x: auto; }
  .chart-box svg.chart { width: 860px; max-width: none; }
  .chart-box svg.calendar { max-width: none; }
}
.on-paper { display: none; }
@page { margin: 12mm; }
/* On paper: the class on one page, then each student on one of their own,
   no text under 8 points. */
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; line-height: 1.3; }
  h1 { font-size: 16pt; }
  h2 { font-size: 14pt; }
  h3 { font-size: 10.5pt; margin: 3px 0 1px; }
  section { margin-top: 12px; }
  th, td, table.tests td, table.tests th { padding: 0 6px; line-height: 1.05; }
  th, table, .legend, .facts, .plain, section.attention { font-size: 8.5pt; }
  p.plain { margin: 2px 0 0; }
  section.attention ul { columns: 2; column-gap: 24px; margin: 0; padding-left: 1.2em; }
  section.attention li { break-inside: avoid; }
  table.grid th, table.grid td { width: 1.5em; height: 1.05em; }
  .fact-lists { flex-basis: 220px; }
  div.grid .legend { max-width: 32em; }
  /* Of a student's tests, the last three. */
  table.tests tbody tr:nth-last-child(n+4) { display: none; }
  /* Of a list of facts, the first four, and what it leaves out. */
  .fact-list li:nth-child(n+5):not(.on-paper) { display: none; }
  .skip, .back, .on-screen, figure.score, .fact-list.division, .fact-list.slips,
  .fact-list.beyond, .review, table.grid td:focus::after { display: none; }
  .on-paper { display: block; }
  li.on-paper { display: list-item; }
  section.student { break-before: page; break-inside: avoid; border-top: none; padding-top: 0;
    content-visibility: visible; }
  figure, tr, div.grid, .fact-list li { break-inside: avoid; }
  figure { margin-top: 0; }
  figcaption { margin-bottom: 1px; }
  table.tests { margin-top: 6px; }
  footer { display: none; }
  /* A name breaks between its words only. */
  h2, td.name { overflow-wrap: normal; }
  /* A chart is drawn to the width of the page, its labels at 8 points and
     more there; the calendar at its own size. */
  svg { overflow: visible; }
  svg.chart text, svg.chart use { font-size: 15px; }
  svg.calendar { height: 130px; width: auto; }
  svg.calendar text { font-size: 14px; }
  svg text.count { display: none; }
  .wide { overflow: visible; }
  a { color: inherit; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";
