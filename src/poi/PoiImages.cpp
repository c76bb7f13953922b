#include "poi/PoiImages.h"

#include "platform/ui/Images.h"

QString PoiImages::baseName(const QString &fileName)
{
    static const QString kSuffix = QStringLiteral(".png");
    return fileName.endsWith(kSuffix) ? fileName.chopped(kSuffix.size()) : fileName;
}

QPixmap PoiImages::named(const QString &fileName)
{
    return platform::ui::Images::named(baseName(fileName));
}
