// QKError: the small immutable error record the SDK hands to its failure callbacks.
//
// Callers keep these by value or in lists (the ad system collects them); the text form
// is "code:<code> errMsg:<errMsg>" and leaves the description out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace QKSDK::Tools {

class QKError {
public:
    QKError(int32_t code, std::optional<std::string> errMsg, std::optional<std::string> desc = std::nullopt)
        : code_(code), errMsg_(std::move(errMsg)), desc_(std::move(desc)) {}

    int32_t code() const { return code_; }
    const std::optional<std::string>& errMsg() const { return errMsg_; }
    const std::optional<std::string>& desc() const { return desc_; }

    // An absent message is written as empty text.
    std::string toString() const { return "code:" + std::to_string(code_) + " errMsg:" + errMsg_.value_or(""); }

private:
    int32_t code_;
    std::optional<std::string> errMsg_;
    std::optional<std::string> desc_;
};

} // namespace QKSDK::Tools
