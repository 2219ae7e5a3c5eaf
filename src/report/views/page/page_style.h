#pragma once

// The page's style sheet, for the screen and for print.
extern const char* const PAGE_STYLE;

// The page's icon, held in the page, so that a browser asks for no other
// file.
extern const char* const PAGE_ICON;
