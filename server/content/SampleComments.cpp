/*
 * Returns the seed comments as a literal list, rebuilt on each call and kept in stored order.
 */
#include "content/SampleComments.h"

namespace guideserver {

std::vector<SampleComment> SampleComments::all()
{
    // The list has twenty-three entries whose commenter ids cycle 1, 2, 3, 4, so each of the four
    // catalogue commenters appears throughout the list.
    return {
        {1, "第一次去巴黎就靠这本途笺，地图很清楚。"},
        {2, "Very handy on the metro, thanks!"},
        {3, "   前面有三个空格，显示时要保留吗？"},
        {4, "第一行\n第二行\n第三行"},
        {1, "<b>x</b> 这不是粗体，是原样的文字。"},
        {2, "埃菲尔铁塔晚上的灯光秀太美了 🗼✨"},
        {3, "卢浮宫建议早上九点前到，排队的人少很多。"},
        {4, "可颂和咖啡 🥐☕️ 每天早上都要来一份。"},
        {1, "地铁票买十张一套的更划算。"},
        {2, "A & B = \"quotes\" + 100% <tags>"},
        {3, "圣母院附近的小书店值得一逛，书店二楼可以看到塞纳河，下午的阳光照进来的时候特别安静，"
            "适合坐一会儿翻翻旧书，再去河边走走。"},
        {4, "👍"},
        {1, "更新之后多了几家餐厅，赞。"},
        {2, "Musée d'Orsay > Louvre, in my opinion."},
        {3, "蒙马特高地的台阶有点多，穿双舒服的鞋。"},
        {4, "  \n空一行再写"},
        {1, "希望下一版能加上凡尔赛宫的交通。"},
        {2, "Merci beaucoup 🇫🇷"},
        {3, "巴黎的博物馆通票两天就够用了。"},
        {4, "塞纳河游船傍晚坐最好。"},
        {1, "<script>alert(1)</script> 也只是文字。"},
        {2, "Great guide, five stars ⭐⭐⭐⭐⭐"},
        {3, "刚下载，准备下个月出发！"},
    };
}

} // namespace guideserver
