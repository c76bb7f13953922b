#pragma once

#include "ReaderFixtures.h"
#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "platform/foundation/UserDefaults.h"
#include "reader/ReaderDocument.h"

#include "support/Files.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// A home whose book folder and Application Support hold guides as the
// program leaves them: unpacked folders, archives not yet opened and an
// older edition's PDF, each with its reader state beside it.
class BookmarkShelf {
public:
    BookmarkShelf() { platform::foundation::UserDefaults::standard().reload(); }

    // A download-list record.
    std::shared_ptr<VKGuide> listGuide(int id, const QString &name, const QString &pinyin = {},
                                       const QString &catalogue = {})
    {
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = id;
        guide->guideName = name;
        guide->guideNamePy = pinyin;
        guide->guideCatalog = catalogue;
        downloads.addDownloadGuide(guide);
        return guide;
    }

    // A reader state made for the PDF at pdfPath (unless one is there, a
    // drawn guide with a page for every bookmark) and saved with the name and
    // bookmarks given.
    static void saveState(const QString &pdfPath, const QString &guideName,
                          const platform::foundation::IndexSet &bookmarks)
    {
        if (!QFile::exists(pdfPath)) {
            QDir().mkpath(QFileInfo(pdfPath).path());
            const qint64 lastBookmark = bookmarks.empty() ? 0 : *bookmarks.rbegin();
            readerfixtures::writeGuide(pdfPath, int(std::max<qint64>(readerfixtures::Guide::pageCount, lastBookmark)));
        }
        const auto state = ReaderDocument::withDocumentFilePath(pdfPath);
        ASSERT_TRUE(state);
        state->setGuideName(guideName);
        state->bookmarks() = bookmarks;
        state->saveReaderDocument();
    }

    // An unpacked guide with its state and, unless null, its menu.json.
    void unpackedGuide(int id, const QString &name, const platform::foundation::IndexSet &bookmarks,
                       const QByteArray &menuJson)
    {
        const QString pdf = QStringLiteral("%1/%2/pdf/%2.pdf").arg(book, QString::number(id));
        saveState(pdf, name, bookmarks);
        if (!menuJson.isNull())
            testsupport::writeFile(QStringLiteral("%1/%2/pdf/menu.json").arg(book, QString::number(id)), menuJson);
    }

    // A guide downloaded but not yet opened: its archive in the book folder,
    // its state made elsewhere under the PDF's final name.
    void archivedGuide(int id, const QString &name, const platform::foundation::IndexSet &bookmarks)
    {
        testsupport::writeFile(QStringLiteral("%1/%2.zip").arg(book, QString::number(id)), "PK");
        saveState(QStringLiteral("%1/elsewhere/%2.pdf").arg(home.path(), QString::number(id)), name, bookmarks);
    }

    testsupport::TempHome home;
    QString book = FilePathAttr::getBookPath();
    VKDownloadData downloads;
};
