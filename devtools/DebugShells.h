// The preview and editor panel shells of the UI package "debug": their nodes are bound
// by name (the node name without its "cc_" / "CC_" prefix) and each button writes
// "---> on_click_" + its field name to the log. A close button ("btnClose",
// "buttonClose") also closes its panel. Nothing opens them yet. Developer builds only.
#pragma once
#include "framework/scene/DebugBase.h"
#include "framework/view/PanelBase.h"
#include "platform/wexa/Node.h"

#include <map>
#include <string>
#include <vector>

// A node of a shell: its field name and whether it is a button.
struct ShellNode {
    std::string field;
    bool button = false;
};

template <class Base>
class DebugShell : public Base {
public:
    std::map<std::string, wexa::Node*> nodes;

    std::string getSourceName() override { return "ui://debug/" + className(); }
    virtual std::string className() const = 0;
    virtual std::vector<ShellNode> nodeTable() const = 0;
    void getExportNodeNames() override;
    // What a tap on the button `field` does.
    void on_click(const std::string& field);
    wexa::Node* node(const std::string& field) const {
        auto it = nodes.find(field);
        return it == nodes.end() ? nullptr : it->second;
    }
};

#define HOLE_DEBUG_SHELL(Name, BaseClass, ...)                                 \
    class Name : public DebugShell<BaseClass> {                                \
    public:                                                                    \
        std::string className() const override { return #Name; }              \
        std::vector<ShellNode> nodeTable() const override { return __VA_ARGS__; } \
    };

// The editor panel shells: panel name "无效界面".
class EditorShellBase : public PanelBase {
public:
    std::string PANEL_NAME() override { return "无效界面"; }
};

HOLE_DEBUG_SHELL(DebugMeshUvPicker, DebugBase, {})
HOLE_DEBUG_SHELL(DebugModelAnim, DebugBase,
                 {{"btnClose", true}, {"btnSelectModel", true}, {"btnSelectAnim1", true}, {"btnSelectAnim2", true},
                  {"btnPlay", true}, {"btnLoop", true}, {"speedSliderNode"}, {"btnSelectEffect", true},
                  {"btnPlayEffect", true}, {"btnStopEffect", true}, {"modelIdText"}, {"animIdText1"},
                  {"animIdText2"}, {"speedText"}, {"effectText"}})
HOLE_DEBUG_SHELL(DebugOffScreenRender, DebugBase, {{"btnClose", true}})
HOLE_DEBUG_SHELL(DebugSoundIdPreview, DebugBase, {{"btnClose", true}, {"spineList"}, {"inputSearch"}})
HOLE_DEBUG_SHELL(DebugSpinePreview, DebugBase, {{"btnClose", true}, {"spineList"}, {"aniList"}, {"inputSearch"}})
HOLE_DEBUG_SHELL(DebugTest, DebugBase,
                 {{"buttonRelease", true}, {"buttonReset", true}, {"buttonForce1", true}, {"buttonForce2", true},
                  {"touchNode"}})

HOLE_DEBUG_SHELL(EditorBoneSearch, EditorShellBase,
                 {{"inputSearch"}, {"listRepxRouters"}, {"listSelectedRouters"}, {"buttonApply", true},
                  {"buttonAddAll", true}})
#define HOLE_DYNAMIC_BONE_NODES                                                                              \
    {{"btnClose", true}, {"comRight"}, {"bgListRouters"}, {"bgListChilds"}, {"inputSearchModel"},            \
     {"listModels"}, {"listRouters"}, {"listChilds"}, {"buttonApplyDynamicBone", true},                      \
     {"buttonRemoveDynamicBone", true}, {"buttonAddDynamicBone", true}, {"propList"}, {"colliderPropList"}}
HOLE_DEBUG_SHELL(EditorDynamicBone, EditorShellBase, HOLE_DYNAMIC_BONE_NODES)
HOLE_DEBUG_SHELL(EditorDynamicBoneElse, EditorShellBase, HOLE_DYNAMIC_BONE_NODES)
#undef HOLE_DYNAMIC_BONE_NODES
HOLE_DEBUG_SHELL(EditorHumanBone, EditorShellBase,
                 {{"buttonClose", true}, {"comTop"}, {"inputSearchIndex"}, {"inputSearchBone"}, {"listIndexs"},
                  {"listBones"}, {"proList"}, {"buttonAdd", true}, {"buttonRemove", true}, {"comScaleChild"},
                  {"buttonReset", true}, {"listAnims"}})
HOLE_DEBUG_SHELL(EditorModelMaterial, EditorShellBase,
                 {{"btnClose", true}, {"comLeft"}, {"input"}, {"modelScroll"}, {"renderScroll"}, {"matScroll"},
                  {"lightColorScrool"}, {"shadowConfigScroll"}, {"lightConfigScroll"}, {"matTypeList"},
                  {"paramList"}})
HOLE_DEBUG_SHELL(EditorSelectorColor, EditorShellBase, {{"colorText"}, {"btnClose", true}})
HOLE_DEBUG_SHELL(EditorSelectorTexture, EditorShellBase, {{"btnClose", true}, {"scrollList"}, {"input"}})

#undef HOLE_DEBUG_SHELL
