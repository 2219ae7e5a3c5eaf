#pragma once

// The page's style sheet, for the screen and for print.
extern const char* const PAGE_STYLE;

// The page's icon, held in the page.
extern const char* const PAGE_ICON;
