/*
 * Starts the guide server. It builds the sample content, and the benchmark archive when one is
 * asked for. It opens the SQLite database in the content directory and seeds accounts, guide
 * comments and POI comments. Then it binds plain and, optionally, TLS listeners and serves until
 * run returns. The exit code is 2 for bad options and 1 for a failed bind or any exception.
 */
#include "ServerOptions.h"
#include "content/ArchiveLinks.h"
#include "content/ContentBuilder.h"
#include "content/GuiApplication.h"
#include "content/SampleCatalog.h"
#include "http/AccountRoutes.h"
#include "http/CommentRoutes.h"
#include "http/GuideServer.h"
#include "http/PoiRoutes.h"
#include "store/AccountStore.h"
#include "store/CommentStore.h"
#include "store/Database.h"
#include "store/FeedbackStore.h"
#include "store/LiveCatalog.h"
#include "store/PoiCommentStore.h"

#include <exception>
#include <iostream>

using namespace guideserver;

namespace {

// The address clients reach this server at, which the guides' pages link to.
std::string linkBase(const std::string &host, int port)
{
    // A client cannot reach the wildcard address, so links name the loopback address in its place.
    return "http://" + (host == "0.0.0.0" ? std::string("127.0.0.1") : host) + ":" + std::to_string(port);
}

int serve(const ServerOptions &options)
{
    // Tiles and photos are drawn while serving.
    ensureGuiApplication();
    Catalog catalog = sampleCatalog();
    ContentBuilder builder(options.contentDir, catalog);
    builder.ensureSampleContent();
    // Before the benchmark guide joins: its padded archive is drawn apart.
    Catalog sampleGuides = catalog;
    if (options.bigArchiveMegabytes > 0) {
        builder.ensureBenchmarkArchive(options.bigArchiveMegabytes);
        catalog.guides.push_back(catalog.benchmarkGuide);
    }
    Database database(options.contentDir / "server.sqlite");
    AccountStore accounts(database);
    AccountRoutes::ensureSampleAccount(accounts);
    CommentStore comments(database);
    CommentRoutes::ensureSampleComments(accounts, comments, catalog);
    PoiCommentStore poiComments(database);
    PoiRoutes::ensureSampleComments(accounts, poiComments, catalog);
    if (options.benchmarkComments > 0)
        PoiRoutes::ensureBenchmarkComments(accounts, poiComments, catalog, options.benchmarkComments);
    FeedbackStore feedback(database);
    // After this move catalog is empty, so nothing below may read it.
    LiveCatalog live(std::move(catalog), builder.filesRoot());
    GuideServer server(live, builder.filesRoot(), {accounts, comments, poiComments, feedback}, options);
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "guide-server: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    // Uses the port bind returned, not the requested one, so the links name the port actually
    // listening.
    ArchiveLinks links(options.contentDir, std::move(sampleGuides), linkBase(options.host, port));
    // Captures links by reference. That holds because links lives until serve returns, and serve
    // returns only after run.
    server.setBeforeServingFile([&links](const std::filesystem::path &file) { links.beforeServing(file); });
    if (options.tlsPort >= 0) {
        const TlsCertificate certificate = TlsCertificate::ensure(options.contentDir / "tls");
        const int tlsPort = server.bindTls(options.host, options.tlsPort, certificate);
        if (tlsPort < 0) {
            std::cerr << "guide-server: cannot listen over TLS on " << options.host << ":" << options.tlsPort << "\n";
            return 1;
        }
        // Before the plain line, which tells a waiting client that everything is up.
        std::cout << "tls listening on " << options.host << ":" << tlsPort << " certificate "
                  << certificate.certificate.string() << std::endl;
    }
    // Printed last, after any TLS line, as the sign that all listeners are up.
    std::cout << "listening on " << options.host << ":" << port << std::endl;
    server.run();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string error;
    const std::optional<ServerOptions> options = ServerOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "guide-server: " << error
                  << "\nusage: guide-server --port N --content DIR [--host 127.0.0.1] [--tls-port N]"
                     " [--big-archive-mb N] [--archive-rate BYTES_PER_SECOND]"
                     " [--client-secret S] [--sign-recipe n0,p1,n1,p0] [--bench-comments N] [--bench-photos N]\n";
        return 2;
    }
    try {
        return serve(*options);
    } catch (const std::exception &failure) {
        std::cerr << "guide-server: " << failure.what() << "\n";
        return 1;
    }
}
