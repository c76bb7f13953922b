#pragma once

#include "content/Catalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace guideserver {

// What the open API tells about a catalogue POI beyond its names and place.
// Texts are HTML-flavoured, as the maker's editors write them; an empty text
// is left out of the answer. The site is a page of this server, some without
// a scheme.
struct PoiFacts {
    std::string chineseName;
    std::string englishName;
    std::string localName;
    std::string introduction;
    std::string tips;
    std::string address;
    std::string wayTo;
    std::string openTime;
    std::string price;
    std::string phone;
    bool hasSite = false;
    bool siteWithScheme = true;
    bool hasCover = true;
    int photoCount = 0;
    int duration = 0;
};

// One seeded POI comment.
struct SamplePoiComment {
    int poiId = 0;
    int commenterId = 0;
    std::string comment;
    int star = 0;
};

// The sample POIs vary so that every section and title rule of the POI panel
// shows. The Paris guide (1) holds the special ones:
//   101  45 comments, 205 photos: both names, every info row, tips, introduction
//   102  20 comments,  12 photos: address, hours, price and a site without scheme; introduction
//   103   4 comments,   0 photos: no info rows and no introduction, tips only
//   104   3 comments,   9 photos: Chinese name only, the price row only, introduction
//   105   0 comments,   0 photos, no cover: the site row only (no scheme), tips, introduction
//   106   0 comments,   1 photo:  English name only, the address row only, tips
//   107   0 comments,   3 photos: names only, nothing else
// Every other catalogue POI has both names, address, hours, introduction, a
// cover, a few photos and no comments.
struct SamplePois {
    static constexpr int kMostCommented = 101;  // 45 comments, 205 photos
    static constexpr int kTwentyComments = 102; // 20 comments
    static constexpr int kFourComments = 103;   // 4 comments, 0 photos
    static constexpr int kThreeComments = 104;  // 3 comments
    static constexpr int kNoComments = 105;     // 0 comments, no cover
    static constexpr int kEnglishOnly = 106;
    static constexpr int kNamesOnly = 107;
    // The POI that --bench-comments fills.
    static constexpr int kBenchmarkPoi = 201;

    static PoiFacts factsOf(const Poi &poi);
    // Oldest first, by the catalogue's commenters (ids 1 to 4).
    static std::vector<SamplePoiComment> comments();
};

} // namespace guideserver
