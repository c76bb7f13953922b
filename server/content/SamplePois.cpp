/*
 * Supplies per-POI detail facts and seeded POI comments. factsOf starts every POI from namedFacts,
 * then overlays hand-written fields for the special POI ids declared in SamplePois, and gives
 * every other id plainFacts instead. comments expands kCommentPlans into entries whose text,
 * commenter and stars follow fixed formulas on the loop index and the POI id.
 */
#include "content/SamplePois.h"

#include <array>

namespace guideserver {

namespace {

// count entries are generated for poiId, and the order of kCommentPlans is the order of the
// output.
struct CommentPlan {
    int poiId;
    int count;
};

// Comment counts of the commented POIs; the rest have none.
constexpr CommentPlan kCommentPlans[] = {
    {SamplePois::kMostCommented, 45},
    {SamplePois::kTwentyComments, 20},
    {SamplePois::kFourComments, 4},
    {SamplePois::kThreeComments, 3},
};

// The texts a comment list has to show as they are: Chinese and English,
// runs of line feeds, markup, quotes, emoji.
const std::array<const char *, 16> kCommentTexts = {
    "铁塔上看日落太美了，一定要等到天黑看闪灯！",
    "The queue was long but worth it. Go early in the morning.",
    "第一段\n\n\n第二段：中间隔了三个换行。",
    "二层的餐厅性价比不错，景色一流。",
    "Too crowded for me.\n\n\n\n\nBut the view is great.",
    "走楼梯上去可以省钱，也不算太累，大概二十分钟就到二层了。",
    "<b>不是粗体</b> & \"引号\" 原样显示",
    "Lovely at night, the lights sparkle every hour on the hour.",
    "安检排队很久，建议网上提前订票。\n第二行。",
    "Loved it ❤️ 🗼 would come again",
    "晚上的灯光秀每小时一次，每次五分钟，别错过。",
    "Good for kids, they loved the glass floor on the first level.",
    "风很大，\n\n\n\n记得带外套。",
    "第二次来了，还是很喜欢这里的氛围。",
    "The lifts were closed for maintenance, check before you go.",
    "Merci ! 有中文导览，讲解很详细。",
};

// Commenter ids run from 1 to kCommenters, matching the four catalogue commenters.
constexpr int kCommenters = 4;

// Names, a cover and nothing else: the special POIs add what they have.
PoiFacts namedFacts(const Poi &poi)
{
    PoiFacts facts;
    facts.chineseName = poi.cnName;
    facts.englishName = poi.enName;
    facts.localName = poi.enName;
    facts.photoCount = 3;
    facts.duration = 60;
    return facts;
}

// Builds on namedFacts and fills the text fields from the POI's names and category. photoCount is
// id%5+2, which ranges from 2 to 6; for example, id 103 gives 5.
PoiFacts plainFacts(const Poi &poi)
{
    PoiFacts facts = namedFacts(poi);
    facts.introduction = "<p>" + poi.cnName + "（" + poi.enName + "）是本地很受欢迎的" + poi.categoryName
                         + "地点。</p><p>途笺编辑推荐在这里停留一两个小时。</p>";
    facts.address = poi.enName + ", city centre";
    facts.openTime = "09:00-18:00";
    facts.photoCount = poi.id % 5 + 2;
    return facts;
}

// Its strings mix br tag forms, CR LF pairs, HTML entities and runs of line feeds, so one POI
// carries all of these variants together.
void mostCommented(PoiFacts &facts)
{
    facts.localName = "Tour Eiffel";
    facts.introduction = "<p>埃菲尔铁塔建于1889年，是巴黎最著名的地标。</p><p>铁塔高约330米，分三层观景台，"
                         "<strong>夜间每小时整点闪灯</strong>五分钟。</p>\r\n<div>&ldquo;铁娘子&rdquo;是巴黎人对它的"
                         "昵称。</div>";
    facts.tips = "<p>建议提前在官网购票，可以节省排队时间。</p><br />\r\n<p>顶层风大，&nbsp;记得带件外套。</p>"
                 "\n\n\n\n<span>安检时不能携带玻璃瓶。</span>";
    facts.address = "Champ de Mars, 5 Avenue Anatole France, 75007 Paris";
    facts.wayTo = "<p>地铁6号线Bir-Hakeim站下车，步行约10分钟。</p><br>RER C线（凡尔赛&harr;巴黎）Champ de Mars-Tour "
                  "Eiffel站下车，步行约5分钟。<br/>公交&nbsp;82、42路。";
    facts.openTime = "6月中旬至9月初 9:00-00:45<br />其他时间 9:30-23:45\n\n\n\n全年无休";
    facts.price = "电梯至顶层 成人26.10欧元，12-24岁13.10欧元，4-11岁6.60欧元；楼梯至二层 成人10.70欧元";
    facts.phone = "+33 892 70 12 39";
    facts.hasSite = true;
    facts.photoCount = 205;
    facts.duration = 180;
}

// Leaves the site without a scheme and keeps the local name and duration from namedFacts.
void twentyComments(PoiFacts &facts)
{
    facts.introduction = "<p>The Louvre is the world's most visited museum.</p><p>卢浮宫藏品超过三十万件，"
                         "<span>蒙娜丽莎</span>、胜利女神和维纳斯是三件镇馆之宝。</p>";
    facts.address = "Rue de Rivoli, 75001 Paris";
    facts.openTime = "周一、周四、周六、周日 9:00-18:00<br>周三、周五 9:00-21:45<br>周二闭馆";
    facts.price = "成人17欧元，18岁以下免费";
    facts.hasSite = true;
    facts.siteWithScheme = false;
    facts.photoCount = 12;
}

} // namespace

PoiFacts SamplePois::factsOf(const Poi &poi)
{
    PoiFacts facts = namedFacts(poi);
    switch (poi.id) {
    case kMostCommented:
        mostCommented(facts);
        break;
    case kTwentyComments:
        twentyComments(facts);
        break;
    case kFourComments:
        facts.tips = "<p>钟楼需要另外排队，建议上午早些去。</p>";
        facts.photoCount = 0;
        break;
    case kThreeComments:
        facts.englishName.clear();
        facts.introduction = "<p>巴黎最大的火车站之一，<br/>开往北部城市的火车都从这里出发。</p>";
        facts.price = "地铁单程票2.10欧元，十张套票16.90欧元";
        facts.photoCount = 9;
        break;
    case kNoComments:
        facts.hasCover = false;
        facts.introduction = "<p>一家只有八张桌子的小餐馆，招牌是洋葱汤。</p>";
        facts.tips = "午餐时间人多，最好提前订位。";
        facts.hasSite = true;
        facts.siteWithScheme = false;
        facts.photoCount = 0;
        break;
    case kEnglishOnly:
        facts.chineseName.clear();
        facts.address = "Marché des Enfants Rouges, 39 Rue de Bretagne, 75003 Paris";
        facts.tips = "<p>Open air; come early on Saturday for the best stalls.</p>";
        facts.photoCount = 1;
        break;
    case kNamesOnly:
        break;
    default:
        // Unlisted ids replace the named base entirely; kNamesOnly breaks out above, so it alone
        // keeps namedFacts unchanged.
        facts = plainFacts(poi);
    }
    return facts;
}

std::vector<SamplePoiComment> SamplePois::comments()
{
    std::vector<SamplePoiComment> comments;
    // Commenters cycle 1 to 4 with i, and stars are (7i + poiId) mod 11. Because 7 and 11 share no
    // factor, any 11 consecutive values of i give each star value from 0 to 10 exactly once. In
    // total there are 45+20+4+3 = 72 entries.
    for (const CommentPlan &plan : kCommentPlans)
        for (int i = 0; i < plan.count; ++i) {
            // Texts start at index poiId mod 16 and advance by one per comment, wrapping after
            // sixteen.
            const std::size_t text = static_cast<std::size_t>(i + plan.poiId) % kCommentTexts.size();
            // Every star from 0 to 10 shows on the most commented POI.
            comments.push_back({plan.poiId, i % kCommenters + 1, kCommentTexts[text], (i * 7 + plan.poiId) % 11});
        }
    return comments;
}

} // namespace guideserver
