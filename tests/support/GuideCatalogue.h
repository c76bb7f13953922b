/*
 * Builds sample guide records and the open API's catalogue answer that wraps them, so tests can
 * feed a client a catalogue of realistic size. guideJson derives every varying field from the id
 * and the server, so equal arguments give equal objects. catalogueAnswer runs guideJson over ids 1
 * to count and serialises the array compactly inside a status-1 envelope.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace testsupport {

// A guide as the open API gives it, with texts of a realistic length; its
// addresses on the given server.
inline QJsonObject guideJson(int id, const QString &server = QStringLiteral("http://127.0.0.1:8642"))
{
    // Every file address of a guide hangs off server/files/guides/id, so a test server only has to
    // serve that tree.
    const QString base = server + QStringLiteral("/files/guides/%1").arg(id);
    QStringList pages;
    // Twelve chapter titles, joined by newlines, form the catalog text.
    for (int page = 1; page <= 12; ++page)
        pages.append(QStringLiteral("第%1章 城市漫步与美食地图").arg(page));
    // For id 7: category_id is 7 % 6 + 1 = 2, author_id is 7 % 3 + 1 = 2, download is 91,
    // update_time is 1370000000 + 55433 % 100000 = 1370055433, and other_guide_ids is "8,9,10".
    return {{"id", id},
            {"name", QStringLiteral("途笺城市%1").arg(id)},
            {"enname", QStringLiteral("Guide City %1").arg(id)},
            {"pinyin", QStringLiteral("tujianchengshi%1").arg(id)},
            {"category_id", id % 6 + 1},
            {"category_title", QStringLiteral("欧洲")},
            {"country_id", id % 40},
            {"country_name_cn", QStringLiteral("法国")},
            {"country_name_en", QStringLiteral("France")},
            {"country_name_py", QStringLiteral("faguo")},
            {"cover", base + QStringLiteral("/cover")},
            {"big_cover", base + QStringLiteral("/cover")},
            {"briefinfo", QStringLiteral("这座城市的老街、博物馆和河岸值得慢慢走。").repeated(6)},
            {"file", base + QStringLiteral("/guide.zip")},
            {"pages", 96},
            {"size", 12.5},
            {"catalog", pages.join(u'\n')},
            {"create_time", 1360000000 + id},
            {"update_time", 1370000000 + (id * 7919) % 100000},
            {"download", id * 13},
            {"type", QStringLiteral("city")},
            {"cover_updatetime", 3},
            {"author_id", id % 3 + 1},
            {"author_name", QStringLiteral("林小舟")},
            {"author_icon", server + QStringLiteral("/files/authors/1.png")},
            {"author_intro", QStringLiteral("资深旅行编辑，走过四十多个国家，最爱清晨的老城。")},
            {"other_guide_ids", QStringLiteral("%1,%2,%3").arg(id + 1).arg(id + 2).arg(id + 3)},
            {"update_log", QStringLiteral("更新了交通和餐厅信息。")},
            {"pad_guide", QJsonObject{{"file", base + QStringLiteral("/guide.zip")}, {"update_time", 1370000001}}}};
}

// The open API's answer listing guides 1 to count.
inline QByteArray catalogueAnswer(int count, const QString &server = QStringLiteral("http://127.0.0.1:8642"))
{
    QJsonArray guides;
    // A count below 1 gives an empty data array.
    for (int id = 1; id <= count; ++id)
        guides.append(guideJson(id, server));
    return QJsonDocument(QJsonObject{{"status", 1}, {"data", guides}}).toJson(QJsonDocument::Compact);
}

} // namespace testsupport
