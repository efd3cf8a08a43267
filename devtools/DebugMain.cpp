#include "devtools/DebugMain.h"

#include "devtools/FpsGUI.h"

#include "ui/panels/mgrAlert.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/record/FileRecord.h"
#include "framework/utils/Tools.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "progress/ItemMoney.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// The frame-rate display on the app's root object: enabled again, or added once.
void showFps() {
    kestle::GameObject* root = kestle::GameObject::find("Main");
    if (!root) {
        kestle::Log::warning("DebugMain: no root object \"Main\" for the frame-rate display");
        return;
    }
    if (auto* fps = root->getComponent<FpsGUI>()) fps->setEnabled(true);
    else root->addComponent<FpsGUI>();
}

void unlockAllSkins() {
    for (const auto& [key, row] : db::skin_template_db_map()) {
        int id = 0;
        const std::string& text = row->id;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (ec != std::errc() || end != text.data() + text.size()) {
            kestle::Log::warning("DebugMain: skin id \"" + text + "\" is not a number; skipped");
            continue;
        }
        mgrGame::unlockSkinById(id);
    }
}

DebugMain::Action jumpTo(int stageId, int mode) {
    return [stageId, mode] {
        mgrGame::_debugSetCurrentStage(stageId, mode);
        QKEventDispatcher::DispatchEvent(BASE_MSG::GAME_STAGE_REFRESH);
    };
}

// Whether the configuration row `rowId` is there and its opening date has come.
bool isOpen(const std::string& rowId) {
    auto row = db::stage_view_db(rowId);
    return row && Tools::isArrivedDay(row->openYear, row->openMonth, row->openDay);
}

// Labels `head` + n + `tail` for n in [first, last], stage id `base` + n, in `mode`; with
// `datedBase` set, entry n is there only when row datedBase + n is open.
void addStages(DebugMain::ActionTable& t, const std::string& head, const std::string& tail, int mode, int first,
               int last, int base, int datedBase = -1) {
    for (int n = first; n <= last; ++n) {
        if (datedBase >= 0 && !isOpen(std::to_string(datedBase + n))) continue;
        t.set(head + std::to_string(n) + tail, jumpTo(base + n, mode));
    }
}

} // namespace

DebugMain::ActionTable DebugMain::makeActions() {
    ActionTable t;
    t.set("fps", showFps);
    t.set("设置界面", [] { ProgressPanels::openPanel("PanelSetting"); });
    t.set("删除存档", [] {
        FileRecord::deletAllData(false);
        mgrAlert::alertText(DELETED_TEXT);
    });
    t.set("获得所有皮肤", unlockAllSkins);
    addStages(t, "第", "关", 0, 1, 23, 0);
    addStages(t, "重围第", "关", 31, 1, 3, 0);
    t.set("重围模式加钱", [] { mgrGame::addPlayerMoney(ItemMoney{1000.0f, ""}); });
    addStages(t, "演唱会第", "关", 30, 1, 2, 0);
    addStages(t, "巴音第", "关", 29, 1, 2, 0);
    addStages(t, "年夜饭第", "关", 28, 1, 1, 0);
    addStages(t, "星际第", "关", 27, 1, 2, 0);
    addStages(t, "主吃鱼第", "关", 26, 1, 9, 0);
    addStages(t, "萝卜第", "关", 25, 1, 1, 0);
    addStages(t, "维林第", "关", 24, 1, 3, 0);
    addStages(t, "星球第", "关", 23, 1, 1, 0);
    addStages(t, "换弹第", "关", 21, 1, 2, 10000);
    addStages(t, "呱鸡第", "关", 20, 1, 15, 105000);
    addStages(t, "小人第", "关", 18, 1, 1, 95000);
    addStages(t, "自助餐第", "关", 17, 1, 3, 90000);
    addStages(t, "洛川第", "关", 16, 1, 2, 80000);
    addStages(t, "羊村第", "关", 5, 1, 5, 25000);
    addStages(t, "恐龙", "关", 15, 1, 1, 75000);
    addStages(t, "吃鱼", "关", 14, 1, 2, 70000);
    addStages(t, "解密", "关", 12, 1, 2, 60000);
    addStages(t, "吃鸡", "关", 13, 1, 2, 65000);
    addStages(t, "城市", "关", 11, 1, 2, 55000);
    addStages(t, "武器", "关", 9, 1, 6, 45000);
    addStages(t, "新年", "关", 10, 1, 3, 50000);
    addStages(t, "海岛第", "关", 1, 1, 6, 5000);
    addStages(t, "海岛第", "关", 1, 7, 8, 5000, 200);
    addStages(t, "冰凉第", "关", 2, 1, 7, 10000);
    addStages(t, "珍宝第", "关", 3, 1, 10, 15000);
    addStages(t, "月圆第", "关", 4, 1, 7, 20000);
    addStages(t, "旋风", "关", 6, 1, 6, 30000);
    addStages(t, "旋风第", "关", 6, 7, 10, 30000, 900);
    addStages(t, "吸吸", "关", 7, 1, 2, 35000);
    addStages(t, "吸吸", "关", 7, 3, 6, 35000, 1000);
    addStages(t, "足球", "关", 8, 1, 3, 40000);
    return t;
}

void DebugMain::getExportNodeNames() {
    if (!resNode) return;
    const std::string src = getSourceName();
    ExportViewTool::bindButton(*resNode, src, "btnClose", btnClose, [this] { on_click_btnClose(); });
    ExportViewTool::bindNode(*resNode, src, "scrollInfo", scrollInfo);
    ExportViewTool::bindNode(*resNode, src, "textScroll", textScroll);
    ExportViewTool::bindNode(*resNode, src, "btnList", btnList);
    ExportViewTool::bindNode(*resNode, src, "fpsText", fpsText);
}

void DebugMain::onLoaded() {
    btnInfos = makeActions();
    keysNames = btnInfos.keys();
    if (btnList) {
        std::weak_ptr<PanelBase> weak = std::static_pointer_cast<PanelBase>(shared_from_this());
        btnList->itemRenderer = [this, weak](int index, wexa::Node& item) {
            if (index < 0 || static_cast<size_t>(index) >= keysNames.size()) return;
            const std::string label = keysNames[static_cast<size_t>(index)];
            const Action* found = btnInfos.find(label);
            if (!found) return;
            if (auto* b = dynamic_cast<wexa::Button*>(&item)) b->setTitle(label);
            else if (auto* t = dynamic_cast<wexa::Text*>(&item)) t->setText(label);
            // Straight on the item: no debounce and no click sound.
            // Closing may free the item and this handler with it: only locals after it.
            item.onClick([weak, action = *found] {
                const Action run = action;
                if (auto self = weak.lock()) self->close(false);
                run();
            });
        };
        btnList->setNumItems(static_cast<int>(keysNames.size()));
    }
    fillCop();
}

std::optional<DebugMain::BuildInfo> DebugMain::readBuildInfo() {
    // An authored resource first, else the record the build wrote next to its bundles.
    const std::string folders[] = {kestle::Application::assetsPath() + "/Resources/",
                                   kestle::Application::streamingAssetsPath() + "/"};
    std::string text;
    bool found = false;
    for (const std::string& folder : folders) {
        for (const char* ext : {"", ".txt", ".json"}) {
            std::ifstream in(folder + BUILD_INFO_RESOURCE + ext, std::ios::binary);
            if (!in) continue;
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
            found = true;
            break;
        }
        if (found) break;
    }
    if (!found) {
        kestle::Log::warning(std::string("DebugMain: no text resource \"") + BUILD_INFO_RESOURCE + "\"");
        return std::nullopt;
    }
    std::string error;
    auto doc = kestle::parseJsonOpt<kestle::Json>(text, &error);
    if (!doc || !doc->is_object()) {
        kestle::Log::warning(std::string("DebugMain: \"") + BUILD_INFO_RESOURCE + "\" is not a JSON object " + error);
        return std::nullopt;
    }
    BuildInfo info;
    auto textOf = [&](const char* key, std::string& out) {
        auto it = doc->find(key);
        if (it == doc->end()) return;
        if (it->is_string()) out = it->get<std::string>();
        else kestle::Log::warning(std::string("DebugMain: \"") + key + "\" of the build record is not a text");
    };
    textOf("buildProjectTime", info.buildProjectTime);
    textOf("buildCommit", info.buildCommit);
    textOf("buildResTime", info.buildResTime);
    return info;
}

std::string DebugMain::buildText(const std::optional<BuildInfo>& info) {
    const BuildInfo b = info.value_or(BuildInfo{});
    std::string text = "资源编译时间:" + b.buildResTime + "\n" + "工程编译时间:" + b.buildProjectTime + "\n";
    // The commit the build came from, when the record names one.
    if (!b.buildCommit.empty()) text += "工程提交:" + b.buildCommit + "\n";
    return text;
}

void DebugMain::fillCop() {
    if (textScroll) textScroll->setText(buildText(readBuildInfo()));
}

void DebugMain::on_click_btnClose() {
    kestle::Log::info("---> on_click_btnClose");
    close(false);
}
