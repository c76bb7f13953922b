#pragma once

class PoiCommentCell;
class PoiDetailSections;

// Fills a comment cell of the POI panel's preview with one of its first
// comments: avatar, name, date, stars, text and the card's edges.
class PoiDetailCommentRow {
public:
    static void fill(PoiCommentCell *cell, const PoiDetailSections &sections, int row);
};
