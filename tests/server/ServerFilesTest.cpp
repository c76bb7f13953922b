/*
 * Checks what /files serves: byte ranges, If-Range resumption, archives that survive a server
 * restart on the same port, archive contents that match the catalogue, and paths that cannot leave
 * the served folder. zipEntry and pdfFacts open the archives with minizip and the booklet PDF
 * inside them with MuPDF, so the tests can compare page counts and link targets with the JSON
 * catalogue.
 */
#include "ServerFixture.h"
#include "support/Files.h"

#include <QJsonArray>

extern "C" {
#include <mupdf/fitz.h>
}
#include <minizip/unzip.h>

#include <filesystem>
#include <set>

namespace {

using ServerFiles = ServerTest;

// Gives an entry's whole content, or an empty string when the archive cannot be opened or the
// entry cannot be found or opened.
std::string zipEntry(const QString &archive, const char *name)
{
    unzFile zip = unzOpen64(archive.toUtf8().constData());
    std::string content;
    if (zip && unzLocateFile(zip, name, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        // Reads 64 KiB chunks until the reader returns 0 at the end of the entry, or a negative
        // value.
        for (int read; (read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            content.append(buffer, static_cast<std::size_t>(read));
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    return content;
}

struct PdfFacts {
    int pages = 0;
    std::vector<std::string> links;
};

// Opens the PDF from memory and collects the link URIs of each page in page order; the link lists,
// pages, document, stream and context are released in the reverse order of their creation.
PdfFacts pdfFacts(const std::string &pdf)
{
    PdfFacts facts;
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_stream *stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char *>(pdf.data()), pdf.size());
    fz_document *doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
    facts.pages = fz_count_pages(ctx, doc);
    for (int i = 0; i < facts.pages; ++i) {
        fz_page *page = fz_load_page(ctx, doc, i);
        fz_link *links = fz_load_links(ctx, page);
        for (fz_link *link = links; link; link = link->next)
            facts.links.emplace_back(link->uri);
        fz_drop_link(ctx, links);
        fz_drop_page(ctx, page);
    }
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    return facts;
}

QJsonArray jsonArray(const std::string &text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
}

TEST_F(ServerFiles, RangesAnswerPartialContentWithTheExactBytes)
{
    const std::string archive = servedFile("guides/1.zip");
    const std::size_t size = archive.size();
    const std::string total = "/" + std::to_string(size);
    const struct {
        std::string range;
        int status;
        std::size_t from;
        std::size_t length;
        std::string contentRange;
    } cases[] = {
        {"", 200, 0, size, ""},
        {"bytes=100-199", 206, 100, 100, "bytes 100-199" + total},
        {"bytes=1000-", 206, 1000, size - 1000, "bytes 1000-" + std::to_string(size - 1) + total},
        {"bytes=-50", 206, size - 50, 50,
         "bytes " + std::to_string(size - 50) + "-" + std::to_string(size - 1) + total},
        // A download whose temporary file is already whole asks from the end.
        {"bytes=" + std::to_string(size) + "-", 416, 0, 0, "bytes */" + std::to_string(size)},
    };
    for (const auto &test : cases) {
        httplib::Headers headers;
        if (!test.range.empty())
            headers.emplace("Range", test.range);
        // The query string does not change the bytes served.
        const httplib::Result result = client().Get("/files/guides/1.zip?modified=136000000025", headers);
        ASSERT_TRUE(result) << test.range;
        EXPECT_EQ(result->status, test.status) << test.range;
        EXPECT_EQ(result->get_header_value("Content-Range"), test.contentRange) << test.range;
        EXPECT_EQ(result->body, archive.substr(test.from, test.length)) << test.range;
    }
}

// If-Range resumes only with this version's ETag or exact Last-Modified; a foreign ETag or an
// older date gets the whole file under 200.
TEST_F(ServerFiles, IfRangeResumesOnlyTheSameVersionOfTheFile)
{
    const std::string archive = servedFile("guides/1.zip");
    const httplib::Result first = client().Get("/files/guides/1.zip");
    ASSERT_TRUE(first);
    const std::string etag = first->get_header_value("ETag");
    const std::string modified = first->get_header_value("Last-Modified");
    ASSERT_TRUE(etag.starts_with('"')) << etag;
    ASSERT_TRUE(modified.ends_with(" GMT")) << modified;
    const struct {
        std::string ifRange;
        int status;
        std::size_t from;
    } cases[] = {
        {etag, 206, 100},
        {modified, 206, 100},
        {"\"another-version\"", 200, 0},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 200, 0},
    };
    for (const auto &test : cases) {
        const httplib::Result result =
            client().Get("/files/guides/1.zip", {{"Range", "bytes=100-"}, {"If-Range", test.ifRange}});
        ASSERT_TRUE(result) << test.ifRange;
        EXPECT_EQ(result->status, test.status) << test.ifRange;
        EXPECT_EQ(result->body, archive.substr(test.from)) << test.ifRange;
    }

    // Written anew with the same bytes, the file is another version.
    QFile::remove(server.contentDir() + "/files/guides/1.zip");
    // The new write gets a new ETag, so the old one no longer resumes.
    testsupport::writeFile(server.contentDir() + "/files/guides/1.zip", QByteArray::fromStdString(archive));
    const httplib::Result rewritten =
        client().Get("/files/guides/1.zip", {{"Range", "bytes=100-"}, {"If-Range", etag}});
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->status, 200);
    EXPECT_NE(rewritten->get_header_value("ETag"), etag);
}

// A download cut by a restart of the server resumes: the archive drawn for
// this port is served again as the same version, even before every guide's
// archive has been asked for once.
TEST_F(ServerFiles, ARestartOnTheSamePortKeepsTheArchivesDrawnForIt)
{
    const httplib::Result before = client().Get("/files/guides/1.zip");
    ASSERT_TRUE(before && before->status == 200);
    const std::string etag = before->get_header_value("ETag");
    const std::string modified = before->get_header_value("Last-Modified");

    // The restart keeps the port, so the archive drawn for it must survive.
    server.restart();
    const httplib::Result resumed = client().Get("/files/guides/1.zip", {{"Range", "bytes=1000-"}, {"If-Range", etag}});
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->status, 206);
    EXPECT_EQ(resumed->get_header_value("ETag"), etag);
    EXPECT_EQ(resumed->get_header_value("Last-Modified"), modified);
    // Compared whole, without printing the archives.
    EXPECT_TRUE(resumed->body == before->body.substr(1000)) << "the rest of the same bytes";
    // The file on disk is still the one served before the restart.
    EXPECT_TRUE(testsupport::readFile(server.contentDir() + "/files/guides/1.zip").toStdString() == before->body);

    // An archive first asked for after the restart is still drawn for the port.
    servedFile("guides/2.zip");
    // Guide 2's archive is first requested only after the restart, yet its booklet still links to
    // this server's base URL.
    const PdfFacts pdf = pdfFacts(zipEntry(server.contentDir() + "/files/guides/2.zip", "index.pdf"));
    const std::string base = server.baseUrl().toStdString() + "/";
    EXPECT_TRUE(
        std::any_of(pdf.links.begin(), pdf.links.end(), [&](const std::string &uri) { return uri.starts_with(base); }));
}

// The archive must agree with its catalogue entry: one PDF page per menu.json title and per
// catalogue line, and every POI link pointing at a POI listed in poi_list.json.
TEST_F(ServerFiles, AnArchiveHoldsTheBookletItsCatalogueEntryDescribes)
{
    const QJsonArray guides = getJson("/api/guide/get_all?order_type=1").value("data").toArray();
    // Guide id 2 is looked up in the catalogue by its id.
    const auto rome = std::find_if(guides.begin(), guides.end(), [](const QJsonValue &g) { return g["id"] == 2; });
    ASSERT_NE(rome, guides.end());
    const QJsonObject guide = rome->toObject();
    const std::string served = servedFile("guides/2.zip");
    const QString archive = server.contentDir() + "/files/guides/2.zip";
    ASSERT_EQ(testsupport::readFile(archive).toStdString(), served) << "the archive on disk is the one served";

    const QJsonArray titles = jsonArray(zipEntry(archive, "menu.json"));
    const PdfFacts pdf = pdfFacts(zipEntry(archive, "index.pdf"));
    // The page count must match the catalogue, the menu titles and the number of catalogue lines.
    EXPECT_EQ(pdf.pages, guide["pages"].toInt());
    EXPECT_EQ(titles.size(), pdf.pages);
    EXPECT_EQ(guide["catalog"].toString().split('\n').size(), pdf.pages);

    std::set<int> poiIds;
    for (const QJsonValue poi : jsonArray(zipEntry(archive, "poi_list.json"))) {
        for (const char *key : {"category_id", "cn_name", "en_name", "category_name", "lat", "lng"})
            EXPECT_TRUE(poi.toObject().contains(key)) << key;
        poiIds.insert(poi["id"].toInt());
    }
    ASSERT_FALSE(poiIds.empty());

    // POI links as the reader reads them: "...?local_poi_id=ID", on a map page or a detail page;
    // web links lead to this server, whatever port it listens on.
    const std::string base = server.baseUrl().toStdString();
    int panelLinks = 0, mapLinks = 0, webLinks = 0;
    // Links that are not http are skipped; web links without a POI id are fetched by the path
    // after the base URL and must answer 200.
    for (const std::string &uri : pdf.links) {
        if (!uri.starts_with("http"))
            continue;
        EXPECT_TRUE(uri.starts_with(base + "/")) << uri;
        const std::size_t id = uri.find("?local_poi_id=");
        if (id == std::string::npos) {
            const httplib::Result page = client().Get(uri.substr(base.size()));
            EXPECT_TRUE(page && page->status == 200) << uri;
            webLinks += 1;
            continue;
        }
        // 14 is the length of "?local_poi_id=", so the id begins right after it; links containing
        // "/map/?local_poi_id=" count as map links, the rest as panel links.
        EXPECT_TRUE(poiIds.count(std::stoi(uri.substr(id + 14)))) << uri;
        (uri.find("/map/?local_poi_id=") != std::string::npos ? mapLinks : panelLinks) += 1;
    }
    EXPECT_GT(panelLinks, 0);
    EXPECT_GT(mapLinks, 0);
    EXPECT_GT(webLinks, 0);
}

TEST_F(ServerFiles, NoPathLeadsOutOfTheServedFolder)
{
    // The link inside the served folder points back at the content folder, so following it would
    // reach server.sqlite.
    std::filesystem::create_directory_symlink(server.contentDir().toStdString(),
                                              server.contentDir().toStdString() + "/files/outside");
    // Parent steps, encoded dots, the symlink, an absolute path after a double slash, a bare
    // folder and a missing file must all answer 404.
    for (const char *target :
         {"/files/../server.sqlite", "/files/%2e%2e/server.sqlite", "/files/covers/../../server.sqlite",
          "/files/outside/server.sqlite", "/files//etc/passwd", "/files/guides", "/files/guides/404.zip"}) {
        const httplib::Result result = client().Get(target);
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->status, 404) << target;
    }
}

} // namespace
