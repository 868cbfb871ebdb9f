// Plain text out of HTML (or URL-encoded text) and smaller HTML source. Both work on
// characters and a handful of exact strings; they know no HTML grammar.
#pragma once

#include <QString>

namespace tavo {

// "+" becomes a space; "%" and the hexadecimal number the next two characters start with
// (0 when none) become the Windows-1252 character of that code.
QString UrlDecode(const QString& text);

// URL-decodes, turns "&nbsp" into a space, <BR> <TR> into line breaks, <TD> into a tab and
// <HR> into a rule of underscores, then drops every other tag. A "<" without a later ">"
// drops the rest of the text.
QString StripHTML(const QString& text);

// Drops blank lines, line breaks, runs of white space, white space between tags and
// comments; comments whose body starts with "#" (server directives) stay.
QString CompressHTML(const QString& text);

// "HTML compressed to p%" CR LF "of it's original size." for a text of `before` characters
// that became `after` characters long; empty when it did not shrink.
QString CompressHTMLMessage(qsizetype before, qsizetype after);

} // namespace tavo
