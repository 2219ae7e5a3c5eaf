# cmake -DBODY=FILE -DPAGE=FILE -DTITLE=NAME -P manual-page-html.cmake: a
# manual page that mandoc wrote as an HTML fragment, made a whole page with
# Windows line ends.
file(READ ${BODY} body)
set(text "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>${TITLE}</title>\n")
string(APPEND text "<style>body { max-width: 46em; margin: 2em auto; padding: 0 1em; font-family: sans-serif; }</style>\n")
string(APPEND text "</head><body>\n${body}</body></html>\n")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${PAGE} "${text}")
