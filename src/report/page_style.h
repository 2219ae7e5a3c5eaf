#pragma once

// The page's style sheet, for the screen and for print.
extern const char* const PAGE_STYLE;
