#pragma once

#include <QString>

// What the share menus (the reader's and the detail panel's) send about a
// guide: the mail's subject and body and the Weibo status, each naming the
// guide and ending on the product's web page (the PRODUCT_WEB_URL setting).
class ReaderShareTexts {
public:
    static QString mailSubject(const QString &guideName);
    static QString mailBody(const QString &guideName);
    static QString sinaText(const QString &guideName);
};
