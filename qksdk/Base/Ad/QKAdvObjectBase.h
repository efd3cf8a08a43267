// QKAdvObjectBase: the base of a channel's ad objects, one object per ad-object class
// and placement argument, shared by every template that names them.
//
// The framework side serves requests (openAdv through the handle createAdvAD gives),
// loads ahead for "preload" objects and reports statistics; the channel side implements
// the abstract operations and reports back through the qk_ operations, on the main
// thread:
//
//   class MyVideo : public QKAdvObjectBase {
//       using QKAdvObjectBase::QKAdvObjectBase;
//       QKAdvEnum::AdvType advType() const override { return QKAdvEnum::AdvType::video; }
//       void playAdv(const Json&) override { sdk.play(...); }   // later: qk_showSuccess(), qk_didClosed(1)
//       ...
//   };
//   // listed by the module: QKAdvObjectClass::of<MyVideo>("MyVideo")
//
// Objects are created only through QKAdvObjectClass (the compiled class table of a
// module); the load type is settled then: a class supporting both kinds is "preload"
// when the requested bits hold preload, else "ordinary"; otherwise what it supports.
#pragma once
#include "qksdk/Base/Ad/QKAdvAD.h"
#include "qksdk/Base/Ad/QKAdvEnum.h"
#include "qksdk/Base/Ad/QKAdvItem.h"
#include "qksdk/Tools/QKError.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvObjectBase;

// One ad-object class of a module: its simple name (what a template's "moduleName"
// gives), its full name (used in error descriptions) and its constructor.
struct QKAdvObjectClass {
    using Factory = std::function<std::shared_ptr<QKAdvObjectBase>(const std::string& arg)>;
    std::string name;
    std::string fullName;
    Factory construct;

    template <class T>
    static QKAdvObjectClass of(std::string simpleName, std::string fullName = {}) {
        if (fullName.empty()) fullName = simpleName;
        return {std::move(simpleName), std::move(fullName),
                [](const std::string& arg) { return std::make_shared<T>(arg); }};
    }
    // Builds an object and settles its load type; none when the class gives none.
    std::shared_ptr<QKAdvObjectBase> create(const std::string& arg, int requestedLoadType) const;
};

class QKAdvObjectBase : public std::enable_shared_from_this<QKAdvObjectBase> {
public:
    static inline const std::string TAG = "Ad.QKAdvObjectBase";
    using Json = nlohmann::ordered_json;
    // (module name, argument, load type) -> the shared object, or none.
    using Callback = std::function<std::shared_ptr<QKAdvObjectBase>(const std::string&, const std::string&, int)>;
    // Seconds before a "preload" object tries again after a failed load or show.
    static inline float RELOAD_DELAY_SECONDS = 20.0f;

    explicit QKAdvObjectBase(std::string arg) : arg(std::move(arg)) {}
    virtual ~QKAdvObjectBase() = default;

    const std::string arg;
    QKAdvEnum::LoadType loadType() const { return loadType_; }
    const std::string& fullClassName() const { return fullClassName_; }

    // ---- channel contract ----
    virtual QKAdvEnum::AdvType advType() const = 0;
    virtual std::string advertiser() const = 0;
    virtual int support_loadType() const = 0;
    virtual void initAdv() = 0;
    virtual void playAdv(const Json& data) = 0;
    virtual void loadAdv() = 0;
    virtual void closeAdv() = 0;
    virtual bool isReady() = 0;
    virtual void clickAdv();

    // ---- framework side ----
    QKAdvAD createAdvAD(const std::shared_ptr<QKAdvItem>& advItem);
    void openAdv(const QKAdvDelegate::Ptr& d);
    void closeAD(const QKAdvDelegate::Ptr& d);
    void perload(bool delay);
    void setIsLoaded(bool loaded, bool delay);
    bool adBaseConfigSuccess() const { return adBaseConfigSuccess_; }
    void setAdBaseConfigSuccess();
    std::string statisAdvType() const;
    void reportAdvLog(QKAdvEnum::StatisType type, const std::string& failMsg, const std::string& showCount);

    // ---- channel reports ----
    bool configSuccess() const { return configSuccess_; }
    void setConfigSuccess();
    void qk_startLoad();
    void qk_loadSuccess();
    void qk_loadFailed(const Tools::QKError& error);
    void qk_showSuccess();
    void qk_showFailed(const Tools::QKError& error);
    void qk_didClicked();
    void qk_didSkip();
    void qk_didClosed(int count);

    bool isLoaded() const { return isLoaded_; }
    bool isloading() const { return isloading_; }
    bool loadWillShow() const { return loadWillShow_; }
    bool isPlaying() const { return isPlaying_; }
    const std::optional<Tools::QKError>& loadError() const { return loadError_; }
    const QKAdvDelegate::Ptr& dele() const { return dele_; }

private:
    friend struct QKAdvObjectClass;
    void settle(const std::string& fullName, int requestedLoadType);
    void failRequest(const QKAdvDelegate::Ptr& d, const std::string& errMsg, const std::string& statisText);
    void reloadLater();
    Json requestData() const;

    QKAdvEnum::LoadType loadType_ = QKAdvEnum::ordinary;
    std::string fullClassName_;
    bool adBaseConfigSuccess_ = false;
    bool configSuccess_ = false;
    bool isLoaded_ = false;
    bool isloading_ = false;
    bool loadWillShow_ = false;
    std::optional<Tools::QKError> loadError_;
    bool isPlaying_ = false;
    QKAdvDelegate::Ptr dele_;
};

} // namespace QKSDK::Base::Ad
