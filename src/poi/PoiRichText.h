#pragma once

#include <QString>

// The cleanings that turn the server's HTML-flavoured POI texts into plain
// text: line breaks become line feeds, tags and a few entities go, runs of
// blank lines shrink. Each is a fixed list of literal replacements and at
// most one removal of tags, run in order over the whole text, each a single
// pass: server text of any shape is cleaned in time linear in its length.
class PoiRichText {
public:
    // The panel's: base-info values, tips and summary. It also strips every
    // remaining tag.
    static QString panelText(const QString &text);
    // An info row's shown value. It keeps a lone CR LF as a line feed.
    static QString cellText(const QString &text);
    // An info row's value as its height is measured: the cell's cleaning with
    // every space removed.
    static QString measuredText(const QString &text);
};
