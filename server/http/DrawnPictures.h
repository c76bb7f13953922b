#pragma once

#include <QImage>

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace guideserver {

// Pictures drawn on demand (map tiles, POI photos), kept encoded in memory,
// the least recently asked going first once they outgrow the capacity.
// Drawing is one at a time: text drawing from several threads at once is not
// worth the risk for pictures that are drawn once.
class DrawnPictures {
public:
    using Draw = std::function<QImage()>;

    explicit DrawnPictures(std::size_t capacityBytes);

    // The picture under key in format ("PNG", "JPG"), drawn on first use.
    std::shared_ptr<const std::string> get(const std::string &key, const char *format, const Draw &draw);

private:
    using Entry = std::pair<std::string, std::shared_ptr<const std::string>>;

    std::shared_ptr<const std::string> find(const std::string &key);
    void keep(const std::string &key, std::shared_ptr<const std::string> bytes);

    std::size_t capacity_;
    std::size_t bytes_ = 0;
    std::mutex mutex_;
    std::mutex drawing_;
    std::list<Entry> order_; // the most recently asked first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace guideserver
