#pragma once

#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "core/VKGuideData.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <memory>

// Guides whose archive is the local server's sample guide, in the shared
// catalogue and download list of a fresh home. The download list is emptied
// again when the fixture goes.
class ServedGuides {
public:
    ~ServedGuides() { VKDownloadData::sharedInstance().getDownloadGuideList().clear(); }

    // A guide record downloading the sample archive; not yet in any store.
    std::shared_ptr<VKGuide> record(int id, const QString &pinyin = QStringLiteral("paris")) const
    {
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = id;
        guide->guideName = QStringLiteral("途笺 %1").arg(id);
        guide->guideNameEn = QStringLiteral("Guide %1").arg(id);
        guide->guideNamePy = pinyin;
        guide->guideUpdateTime = 1000;
        guide->zipFilePath = server.baseUrl() + QStringLiteral("/files/guides/1.zip");
        return guide;
    }
    // The record, put into the catalogue.
    std::shared_ptr<VKGuide> catalogued(int id, const QString &pinyin = QStringLiteral("paris")) const
    {
        auto guide = record(id, pinyin);
        VKGuideData::sharedInstance().refreshDataWithArray({guide});
        return guide;
    }
    // A download-list record in state 2 whose archive lies in the book folder.
    std::shared_ptr<VKGuide> downloaded(int id, const QString &pinyin = QStringLiteral("paris")) const
    {
        auto guide = record(id, pinyin);
        guide->state = GuideDownloadStateDownloaded;
        VKDownloadData::sharedInstance().addDownloadGuide(guide);
        testsupport::writeFile(book(QStringLiteral("%1.zip").arg(id)), sampleArchive());
        return guide;
    }
    QByteArray sampleArchive() const
    {
        return testsupport::readFile(server.contentDir() + QStringLiteral("/files/guides/1.zip"));
    }
    static QString book(const QString &name) { return FilePathAttr::getBookPath() + u'/' + name; }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
};
