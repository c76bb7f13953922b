#include "account/ReaderShareTexts.h"

#include "platform/services/Settings.h"
#include "platform/ui/Label.h"

#include <QStringList>

namespace {

QString productWebPage()
{
    return platform::services::Settings::value(QStringLiteral("PRODUCT_WEB_URL"));
}

// A name that could reorder the text around it (a direction mark or override,
// right-to-left letters) is set apart as the screens show it; any other goes
// out as it is, with no invisible marks for the peer to carry.
QString named(const QString &guideName)
{
    return platform::ui::Label::needsIsolation(guideName) ? platform::ui::Label::isolated(guideName) : guideName;
}

} // namespace

QString ReaderShareTexts::mailSubject(const QString &guideName)
{
    return QStringLiteral("嘿！我正在用%1途笺—出境旅行指南APP，对你或许有用，强烈推荐！").arg(named(guideName));
}

QString ReaderShareTexts::mailBody(const QString &guideName)
{
    return QStringList{
        QStringLiteral("Hi~"),
        QStringLiteral("我在#栾舟途笺#App里下载了%1途笺，这个是一个非常有用的旅行指南应用哦~"
                       "这次去玩儿就不用带厚厚的指南书或拿一叠打印纸了，而且信息非常细致和实用，强烈推荐你也用用看哦！")
            .arg(named(guideName)),
        QStringLiteral("栾舟途笺App是一款为出国自助游旅行者量身定制的原创旅行指南，地图、交通、美食、酒店、购物等信息应"
                       "有尽有；而且有千万栾舟网友在世界各地反馈最新最准确的当地旅行信息，保证途笺内容的详实准确；还可"
                       "以给你中国人视角的当地旅行忠告，避免旅行中出现一些“囧事”呢~"),
        QStringLiteral("栾舟途笺App有iPhone、Android和iPad版本，下载地址是 ") + productWebPage()
            + QStringLiteral("，快来下载看看吧！"),
    }
        .join(QStringLiteral("\n\n"));
}

QString ReaderShareTexts::sinaText(const QString &guideName)
{
    return QStringLiteral("我在@栾舟网 "
                          "的#栾舟途笺#App里下载了%1途笺，这个是一个非常有用的旅行指南应用哦~"
                          "这次去玩儿就不用带厚厚的指南书或拿一叠打印纸了，而且信息非常细致和实用，你也来看看 ")
               .arg(named(guideName))
           + productWebPage();
}
