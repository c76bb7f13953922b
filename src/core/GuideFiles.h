#pragma once

#include <QString>

class VKGuide;

// The files of one guide, all named from its id (an integer, so nothing the
// server sends reaches a path) or, for the older edition, its pinyin name:
//   book/<id>.zip           the downloaded archive
//   temp/<id>.zip.tmp       the partial download
//   book/<id>/              the unpacked folder, holding "pdf/"
//   book/<id>/pdf/<id>.pdf  the unpacked PDF
//   book/<id>/pdf.unpacking/  the guide while it is unpacked (FilePathAttr)
//   book/<pinyin>.pdf       the older edition's PDF (balidao.pdf for 巴厘岛)
// and, directly in Application Support, the reader state of each PDF.
class GuideFiles {
public:
    // The id as the file names spell it.
    static QString idText(const VKGuide &guide);
    static QString archive(const VKGuide &guide);
    static QString partialDownload(const VKGuide &guide);
    static QString unpackedFolder(const VKGuide &guide);
    static QString unpackedPdfFolder(const VKGuide &guide);
    static QString unpackedPdf(const VKGuide &guide);
    // Empty when the pinyin name is not one plain file name.
    static QString legacyPdf(const VKGuide &guide);
    // The reader state of the PDF named fileName: Application Support/<name
    // without extension>.plist; empty when the name is not one plain path
    // component (names can come from the server).
    static QString readerStateArchive(const QString &fileName);
};
