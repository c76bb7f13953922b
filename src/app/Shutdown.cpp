#include "app/Shutdown.h"

#include "core/VKGuideData.h"
#include "platform/foundation/ProgramEnd.h"
#include "platform/foundation/Queues.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/map/NmeaFileDevice.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PictureLoader.h"
#include "platform/ui/Images.h"

#include <QThreadPool>

void Shutdown::run()
{
    platform::foundation::ProgramEnd::begin();
    // Their guards (a refresh's activity box among them) go while the
    // widgets they reach still exist.
    platform::net::HttpClient::cancelAll();
    platform::net::HttpClient::closeNetwork();
    platform::net::PictureLoader::end();
    // Answer readings and renders dropped; cache and catalogue writes finished.
    platform::foundation::SerialQueue::endAll();
    platform::foundation::UserDefaults::standard().end();
    VKGuideData::endArchiveReading();
    platform::map::NmeaFileDevice::endAll();
    platform::ui::Images::endDrawingAhead();
    // Its jobs are short and some write (a guide's thumbnails removed).
    QThreadPool::globalInstance()->waitForDone();
    platform::foundation::dropMainThreadWork();
}
