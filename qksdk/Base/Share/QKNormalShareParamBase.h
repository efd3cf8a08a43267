// QKNormalShareParamBase: what a channel's share dialog shows: a title, a picture
// address and the launch query the shared link carries back to the game.
#pragma once
#include <string>
#include <utility>

namespace QKSDK::Base::Share {

class QKNormalShareParamBase {
public:
    virtual ~QKNormalShareParamBase() = default;

    const std::string& title() const { return title_; }
    void title(std::string value) { title_ = std::move(value); }
    const std::string& imageUrl() const { return imageUrl_; }
    void imageUrl(std::string value) { imageUrl_ = std::move(value); }
    const std::string& query() const { return query_; }
    void query(std::string value) { query_ = std::move(value); }

private:
    std::string title_;
    std::string imageUrl_;
    std::string query_;
};

} // namespace QKSDK::Base::Share
