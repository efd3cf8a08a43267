/*
 * Turns short calls from game code into toasts, dialogs and item views. The text helpers all end
 * in alertText, which sends the event that ViewTipItem listens for, so ViewTipItem::init must have
 * run for a toast to appear. Dialogs and the got-item panel go through Director, while the tip
 * icon is created here and placed on the TOP layer by hand.
 */
#include "ui/panels/mgrAlert.h"

#include "ui/panels/DialogContext.h"
#include "ui/panels/PanelDialog.h"
#include "ui/panels/PanelItemGet.h"
#include "ui/panels/ViewTipIcon.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/PANEL_LAYER.h"
#include "platform/wexa/Root.h"
#include "services/channel/ChannelAlert.h"

void mgrAlert::alertText(const std::string& text) {
    QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, text);
}

std::string mgrAlert::formatText(const std::string& fmt, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(fmt.size());
    size_t i = 0;
    while (i < fmt.size()) {
        if (fmt[i] == '{') {
            size_t close = fmt.find('}', i + 1);
            // Accepts one to three digits between the braces: "{}" fails the second test and
            // "{1234}" the third. The limit also keeps n from overflowing.
            if (close != std::string::npos && close > i + 1 && close - i <= 4) {
                bool digits = true;
                size_t n = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (fmt[k] < '0' || fmt[k] > '9') {
                        digits = false;
                        break;
                    }
                    n = n * 10 + static_cast<size_t>(fmt[k] - '0');
                }
                // An index without an argument is not an error; the placeholder is then copied as
                // written.
                if (digits && n < args.size()) {
                    // The argument goes straight to the output and is not scanned again, so braces
                    // inside it are not replaced.
                    out += args[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copies one character and not the whole failed group, so a placeholder right after a
        // stray brace still works: "{{0}" with "5" gives "{5".
        out += fmt[i++];
    }
    return out;
}

void mgrAlert::alertFmtText(const std::string& fmt, const std::vector<std::string>& args) {
    alertText(formatText(fmt, args));
}

void mgrAlert::alertNoEnough(const std::string& itemId) {
    auto row = db::item_db(itemId);
    if (!row) return;
    alertText(formatText("{0}不足!", {row->name}));
}

void mgrAlert::alertItemByText(const ItemInfo& item, Action) {
    auto row = db::item_db(item.itemId);
    if (!row) return;
    // The item's name is itself the format, so the count shows where the name has "{0}" and is
    // left out of a name without it.
    alertText(formatText(row->name, {std::to_string(item.count)}));
}

void mgrAlert::alertItemsByText(const std::vector<ItemInfo>* items, Action callback) {
    if (!items) return;
    for (const auto& it : *items) alertItemByText(it, callback);
}

void mgrAlert::alertDialog(const std::string& desc, Action onYes, Action onNo) {
    DialogContext ctx;
    ctx.desc = desc;
    ctx.onYes = std::move(onYes);
    ctx.onNo = std::move(onNo);
    Director::openPanel<PanelDialog>(ctx);
}

void mgrAlert::alertGotItem(const std::string& itemId, int count) {
    ItemInfo info;
    info.itemId = itemId;
    info.count = count;
    Director::openPanel<PanelItemGet>(info);
}

void mgrAlert::alertItemTipIcon(const std::string& itemId, int amount, glm::vec2 gPos) {
    // (0, 0) stands for "no position given", so a caller cannot place the icon exactly on that
    // corner.
    if (gPos == glm::vec2(0, 0)) gPos = {wexa::Root::inst().width() * 0.5f, wexa::Root::inst().height() * 0.5f};
    auto view = std::make_shared<ViewTipIcon>();
    // The creation's callback holds the view until it is placed in the layer.
    view->create([view, itemId, amount, gPos](bool ok) {
        auto v = view;
        auto* layer = Director::getLayer(PANEL_LAYER::TOP);
        // After a failed creation, or without the layer, the view is not added to the screen.
        if (!ok || !v || !layer) return;
        layer->addChild(v);
        // setXY works in the layer's own coordinates, so the global point has to be converted
        // first.
        const glm::vec2 local = layer->globalToLocal(gPos);
        v->setXY(local.x, local.y);
        // Filled in after creation because the label and the loader are bound by then; before that
        // fillData would find null pointers and show nothing.
        v->fillData(itemId, amount);
    });
}

void mgrAlert::installChannelDialog() {
    // The channel services know just the registered function, so their dialogs open the same
    // PanelDialog as the game's own.
    channel_alert::setDialog([](const std::string& desc, channel_alert::Action yes, channel_alert::Action no) {
        alertDialog(desc, std::move(yes), std::move(no));
    });
}
