#pragma once

#include "core/ParsedReply.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/KeyedCoding.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class VKGuideCategory;
using VKGuideCategoryList = QList<std::shared_ptr<VKGuideCategory>>;

// One category of the guide catalogue. Optional numbers are QVariants
// (invalid when absent); optional texts are null QStrings when absent.
class VKGuideCategory : public platform::foundation::KeyedCoding {
public:
    VKGuideCategory() = default;
    // A record from the open API's category JSON (or its {"category": {...}} wrapper).
    explicit VKGuideCategory(const platform::foundation::JsonValue &attribute);

    // The records of an answer; never fails, possibly empty.
    static VKGuideCategoryList parserFromData(const QByteArray &reply);

    // The list as last archived ("VKguide_category"); empty when there is none.
    static VKGuideCategoryList getGuideCategoryListFromCatche();
    static void saveDataToCatche(const VKGuideCategoryList &categories);

    // Asks the open API for the categories ("guide_clazz/get_list"); either
    // callback may be empty.
    static void getGuideCategoryListMobile(bool mobile, RecordsCallback<VKGuideCategory> successBlock,
                                           VKAPIClient::Failure failureBlock, QObject *context = nullptr);

    QString className() const override;
    void encode(platform::foundation::KeyedArchiver &archiver) const override;
    void decode(platform::foundation::KeyedUnarchiver &unarchiver) override;

    QVariant categoryId;
    QString categoryName;
    QString categoryNameEn;
    QString categoryNamePy;
    QVariant guideCount;
    QVariant mobileGuideCount;
    QString categoryImage;
};
