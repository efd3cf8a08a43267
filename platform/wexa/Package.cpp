/*
 * Reads JSON package descriptions into a program-wide registry and turns their items into trees of
 * nodes. Loading checks the document and keeps each item's JSON; nothing is built until an object
 * is asked for. Creation goes through Package::build, which picks the class, then buildContent
 * makes controllers, children and transitions, and buildChild calls build again for a child that
 * is itself an item. References between packages are looked up by name at build time, so the other
 * package must be loaded by then. The registry and the chain of items under construction are
 * shared by all calls.
 */
#include "platform/wexa/Package.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/ComboBox.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Gear.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Transition.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace wexa {

using json = nlohmann::json;

namespace {

constexpr int kMaxDepth = 32; // items nested deeper than this are a loop in the file
const char* kSuffix = "_wex.bytes";

// Packages are held by unique_ptr, so the raw pointers handed out stay valid while the vector
// grows; they end only when the package is removed or the registry is dropped.
std::vector<std::unique_ptr<Package>>& registry() {
    static std::vector<std::unique_ptr<Package>> r;
    return r;
}

// Makes sure the registry belongs to the live engine (Root drops it with a new one).
void sync() { Root::instPtr(); }

void logError(const std::string& where, const std::string& what) { kestle::Log::error("wexa: " + where + ": " + what); }

// Takes a JSON number as it stands, or six or eight hex digits with an optional leading '#'. Other
// types, other lengths and text that does not start as a hex number give def; a null value does
// too, which lets callers pass json() for a missing key.
std::uint32_t parseColor(const json& v, std::uint32_t def) {
    if (v.is_number()) return kestle::jsonInteger<std::uint32_t>(v).value_or(def);
    if (!v.is_string()) return def;
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) return def;
    try {
        std::uint32_t c = static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
        // Six digits are moved up one byte and ff fills the lowest: "#ff8000" reads as 0xff8000,
        // becomes 0xff800000 and ends as 0xff8000ff. Eight digits are used unchanged.
        return s.size() == 6 ? (c << 8) | 0xff : c;
    } catch (...) {
        return def;
    }
}

// Numbers are checked against the field's type: a float field takes any number in float
// range, an integer field a JSON integer in int range; anything else keeps the default.
float num(const json& o, const char* key, float def) {
    // find() on a JSON value that is not an object returns end(), so this helper and the three
    // below give the default for a number, string or array passed as o.
    auto it = o.find(key);
    return it != o.end() ? kestle::jsonReal<float>(*it).value_or(def) : def;
}
int integer(const json& o, const char* key, int def) {
    auto it = o.find(key);
    return it != o.end() ? kestle::jsonInteger<int>(*it).value_or(def) : def;
}
bool flag(const json& o, const char* key, bool def) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() ? it->get<bool>() : def;
}
std::string text(const json& o, const char* key, const std::string& def = "") {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : def;
}
// Both numbers are stored or neither is: on false, a and b keep what the caller put there.
// applyCommon relies on this by loading the node's present values first.
bool pair(const json& o, const char* key, float& a, float& b) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() != 2) return false;
    auto x = kestle::jsonReal<float>((*it)[0]), y = kestle::jsonReal<float>((*it)[1]);
    if (!x || !y) return false;
    a = *x;
    b = *y;
    return true;
}

// An unknown name is reported through ok; the Component returned with it is only a filler and must
// not be used.
ItemType itemTypeOf(const std::string& t, bool& ok) {
    ok = true;
    if (t == "component") return ItemType::Component;
    if (t == "button") return ItemType::Button;
    if (t == "progressBar") return ItemType::ProgressBar;
    if (t == "slider") return ItemType::Slider;
    if (t == "comboBox") return ItemType::ComboBox;
    if (t == "image") return ItemType::Image;
    ok = false;
    return ItemType::Component;
}

// Any name not listed, the empty string included, falls back to Left here and to Top in alignV.
AlignH alignH(const std::string& s) { return s == "center" ? AlignH::Center : s == "right" ? AlignH::Right : AlignH::Left; }
AlignV alignV(const std::string& s) { return s == "middle" ? AlignV::Middle : s == "bottom" ? AlignV::Bottom : AlignV::Top; }

FillMethod fillMethod(const std::string& s) {
    if (s == "horizontal") return FillMethod::Horizontal;
    if (s == "vertical") return FillMethod::Vertical;
    if (s == "radial90") return FillMethod::Radial90;
    if (s == "radial180") return FillMethod::Radial180;
    if (s == "radial360") return FillMethod::Radial360;
    return FillMethod::None;
}

// Properties every node may carry.
void applyCommon(Node& n, const json& d, Component* parent) {
    // Each missing key falls back to the node's present value. This lets the function run twice on
    // a node made from an item, first with the item's own description and then with the child
    // entry, where the entry overrides only the keys it names.
    if (d.contains("name") && d["name"].is_string()) n.setName(d["name"].get<std::string>());
    float w = num(d, "width", n.width()), h = num(d, "height", n.height());
    if (w != n.width() || h != n.height()) n.setSize(w, h);
    float px = n.pivotX(), py = n.pivotY();
    pair(d, "pivot", px, py);
    n.setPivot(px, py, flag(d, "pivotAsAnchor", n.pivotAsAnchor()));
    n.setXY(num(d, "x", n.x()), num(d, "y", n.y()));
    float sx = n.scaleX(), sy = n.scaleY();
    if (pair(d, "scale", sx, sy)) n.setScale(sx, sy);
    n.setRotation(num(d, "rotation", n.rotation()));
    n.setAlpha(num(d, "alpha", n.alpha()));
    n.setVisible(flag(d, "visible", n.visible()));
    n.setTouchable(flag(d, "touchable", n.touchable()));
    n.setGrayed(flag(d, "grayed", n.grayed()));
    // The group is searched among the children already added to the parent, so in "children" a
    // group must be listed before its members. With a null parent, as for an item's own
    // description, the key is ignored.
    if (parent && d.contains("group") && d["group"].is_string())
        if (auto* g = dynamic_cast<Group*>(parent->getChild(d["group"].get<std::string>()))) n.setGroup(g);
    // Gears are only recorded here, with the controller kept by name. gears() is touched just when
    // a "display" or "xy" object is present, because a node without either should go on answering
    // false to hasGears().
    if (auto it = d.find("gears"); it != d.end() && it->is_object()) {
        if (auto g = it->find("display"); g != it->end() && g->is_object()) {
            n.gears().hasDisplay = true;
            n.gears().display.controller = text(*g, "controller");
            if (auto p = g->find("pages"); p != g->end() && p->is_array())
                for (auto& v : *p)
                    if (auto page = kestle::jsonInteger<int>(v)) n.gears().display.pages.push_back(*page);
        }
        if (auto g = it->find("xy"); g != it->end() && g->is_object()) {
            n.gears().hasXY = true;
            n.gears().xy.controller = text(*g, "controller");
            if (auto v = g->find("values"); v != g->end() && v->is_object())
                for (auto& [page, xy] : v->items())
                    if (xy.is_array() && xy.size() == 2) {
                        // One bad coordinate drops the entry for that page; the other pages are
                        // still read.
                        auto x = kestle::jsonReal<float>(xy[0]), y = kestle::jsonReal<float>(xy[1]);
                        if (!x || !y) continue;
                        try {
                            // Object keys in JSON are strings, so the page number is parsed from
                            // the key: {"1": [10, 20]} stores (10, 20) under page 1. stoi throws
                            // for a key such as "a", and that entry is skipped.
                            n.gears().xy.values[std::stoi(page)] = glm::vec2(*x, *y);
                        } catch (...) {
                        }
                    }
        }
    }
}

// Kind-specific properties, for plain kinds and for the parts an item's user may set.
void applyKind(Node& n, const json& d, Component* parent) {
    // Runs after applyCommon, since some kinds below use the size it has set. The else-if chain
    // picks one family of kinds; the separate tests for Component, Group and List at the end run
    // as well, so a list gets both its "opaque" flag and its list settings.
    if (auto* t = n.as<Text>()) {
        if (auto* in = n.as<Input>()) {
            in->setPromptText(text(d, "prompt", in->promptText()));
            in->setMaxLength(integer(d, "maxLength", in->maxLength()));
            in->setPassword(flag(d, "password", in->password()));
        }
        // Without the key the mode stays as it is; with it, a name other than "none", "height" or
        // "shrink" gives Both.
        if (d.contains("autoSize")) {
            std::string a = text(d, "autoSize");
            t->setAutoSize(a == "none" ? AutoSize::None : a == "height" ? AutoSize::Height
                           : a == "shrink" ? AutoSize::Shrink : AutoSize::Both);
        }
        t->setFontSize(integer(d, "fontSize", t->fontSize()));
        if (d.contains("color")) t->setColor(parseColor(d["color"], t->color()));
        if (d.contains("align")) t->setAlign(alignH(text(d, "align")));
        if (d.contains("valign")) t->setVerticalAlign(alignV(text(d, "valign")));
        t->setSingleLine(flag(d, "singleLine", t->singleLine()));
        if (d.contains("text")) t->setText(text(d, "text"));
        // An explicit size wins over the measured one.
        if (d.contains("width") || d.contains("height")) t->setSize(num(d, "width", t->width()), num(d, "height", t->height()));
    } else if (auto* im = n.as<Image>()) {
        if (d.contains("color")) im->setColor(parseColor(d["color"], im->color()));
        if (d.contains("fillMethod")) im->setFillMethod(fillMethod(text(d, "fillMethod")));
        im->setFillAmount(num(d, "fillAmount", im->fillAmount()));
    } else if (auto* l = n.as<Loader>()) {
        // An empty or missing "fill" keeps the loader's mode, while an unknown name sets None.
        std::string f = text(d, "fill");
        if (!f.empty())
            l->setFill(f == "scale" ? LoaderFill::Scale : f == "scaleMatchHeight" ? LoaderFill::ScaleMatchHeight
                       : f == "scaleMatchWidth" ? LoaderFill::ScaleMatchWidth : f == "scaleFree" ? LoaderFill::ScaleFree
                       : f == "scaleNoBorder" ? LoaderFill::ScaleNoBorder : LoaderFill::None);
        if (d.contains("align")) l->setAlign(alignH(text(d, "align")));
        if (d.contains("valign")) l->setVerticalAlign(alignV(text(d, "valign")));
        l->setAutoSize(flag(d, "autoSize", l->autoSize()));
        if (d.contains("color")) l->setColor(parseColor(d["color"], l->color()));
        if (d.contains("fillMethod")) l->setFillMethod(fillMethod(text(d, "fillMethod")));
        l->setFillAmount(num(d, "fillAmount", l->fillAmount()));
        // "icon" is a second name for the address and counts only when "url" is missing or not a
        // string. An empty result leaves the loader's address alone, so a description cannot clear
        // it.
        std::string url = text(d, "url", text(d, "icon"));
        if (!url.empty()) l->setUrl(url);
    } else if (auto* g = n.as<Graph>()) {
        std::string shape = text(d, "shape", "empty");
        // value() gives a null JSON for a missing key, which parseColor answers with the graph's
        // present colour.
        std::uint32_t fill = parseColor(d.value("fillColor", json()), g->fillColor());
        // The shape is drawn at the node's size of this moment, which is why applyCommon has to
        // come first. A shape other than "rect" or "ellipse" draws nothing and only sets the fill
        // colour.
        if (shape == "rect") g->drawRect(g->width(), g->height(), num(d, "lineSize", 0),
                                         parseColor(d.value("lineColor", json()), g->lineColor()), fill);
        else if (shape == "ellipse") g->drawEllipse(g->width(), g->height(), fill);
        else g->setFillColor(fill);
    } else if (auto* b = n.as<Button>()) {
        std::string m = text(d, "mode");
        if (!m.empty()) b->setMode(m == "check" ? ButtonMode::Check : m == "radio" ? ButtonMode::Radio : ButtonMode::Common);
        if (d.contains("title")) b->setTitle(text(d, "title"));
        if (d.contains("icon")) b->setIcon(text(d, "icon"));
        if (d.contains("selected")) b->setSelected(flag(d, "selected", false));
        // The controller is looked up by name in the parent. buildContent creates controllers
        // before children, so a button child finds them; an unknown name, or a null parent, leaves
        // the button without the link.
        std::string rc = text(d, "relatedController");
        if (!rc.empty() && parent)
            if (auto* c = parent->getController(rc)) b->setRelatedController(c, text(d, "relatedPage"));
    } else if (auto* cb = n.as<ComboBox>()) {
        if (auto it = d.find("items"); it != d.end() && it->is_array()) {
            std::vector<std::string> v;
            // Entries that are not strings are kept as their JSON text, so the number 5 becomes
            // "5". The same holds for "values" below.
            for (auto& x : *it) v.push_back(x.is_string() ? x.get<std::string>() : x.dump());
            cb->setItems(std::move(v));
        }
        if (auto it = d.find("values"); it != d.end() && it->is_array()) {
            std::vector<std::string> v;
            for (auto& x : *it) v.push_back(x.is_string() ? x.get<std::string>() : x.dump());
            cb->setValues(std::move(v));
        }
        cb->setVisibleItemCount(integer(d, "visibleItemCount", cb->visibleItemCount()));
        // Set after the items and values, so that the index is applied to the entries of this
        // description and not to the earlier ones.
        if (d.contains("selectedIndex")) cb->setSelectedIndex(integer(d, "selectedIndex", 0));
    } else if (auto* pb = n.as<ProgressBar>()) {
        // The limits go in before the value, so the value is set against the range given in the
        // same description.
        pb->setMin(num(d, "min", static_cast<float>(pb->min())));
        pb->setMax(num(d, "max", static_cast<float>(pb->max())));
        if (d.contains("value")) pb->setValue(num(d, "value", 0));
        std::string tt = text(d, "titleType");
        if (!tt.empty())
            pb->setTitleType(tt == "valueAndMax" ? ProgressTitleType::ValueAndMax : tt == "value" ? ProgressTitleType::Value
                             : tt == "max" ? ProgressTitleType::Max : ProgressTitleType::Percent);
        // A Slider is also a ProgressBar, so it shares the settings above and adds its own two
        // here.
        if (auto* sl = n.as<Slider>()) {
            sl->setWholeNumbers(flag(d, "wholeNumbers", sl->wholeNumbers()));
            sl->setChangeOnClick(flag(d, "changeOnClick", sl->changeOnClick()));
        }
    }
    // The fallback is the component's present flag: buildContent has already made it true for
    // components built from items, while a plain component keeps its class default.
    if (auto* c = n.as<Component>()) c->setOpaque(flag(d, "opaque", c->opaque()));
    if (auto* g = n.as<Group>()) {
        g->setColumnGap(num(d, "columnGap", g->columnGap()));
        g->setLineGap(num(d, "lineGap", g->lineGap()));
        std::string lay = text(d, "layout");
        if (!lay.empty())
            g->setLayout(lay == "horizontal" ? GroupLayout::Horizontal : lay == "vertical" ? GroupLayout::Vertical
                                                                                         : GroupLayout::None);
    }
    if (auto* list = n.as<List>()) {
        // A missing layout keeps the present one; an unrecognised name gives a single column, and
        // an unrecognised selection mode further down gives Single.
        std::string lay = text(d, "layout");
        if (!lay.empty())
            list->setLayout(lay == "row" ? ListLayout::SingleRow : lay == "flowHorizontal" ? ListLayout::FlowHorizontal
                            : lay == "flowVertical" ? ListLayout::FlowVertical : ListLayout::SingleColumn);
        list->setLineGap(num(d, "lineGap", list->lineGap()));
        list->setColumnGap(num(d, "columnGap", list->columnGap()));
        list->setColumnCount(integer(d, "columnCount", list->columnCount()));
        std::string sm = text(d, "selectionMode");
        if (!sm.empty())
            list->setSelectionMode(sm == "multiple" ? SelectionMode::Multiple : sm == "none" ? SelectionMode::None
                                                                                             : SelectionMode::Single);
    }
}

// Makes a bare node for a child entry with "kind" instead of "src". Such a node does not pass
// through Package::build, so it has no package item, gets no controllers or children from the
// description, and neither setupFromItem nor onConstruct is called for it here. Unknown kinds give
// null, which buildChild reports.
NodePtr newOfKind(const std::string& kind) {
    if (kind == "component") return std::make_shared<Component>();
    if (kind == "button") return std::make_shared<Button>();
    if (kind == "text") return std::make_shared<Text>();
    if (kind == "input") return std::make_shared<Input>();
    if (kind == "image") return std::make_shared<Image>();
    if (kind == "loader") return Factory::newLoader();
    if (kind == "graph") return std::make_shared<Graph>();
    if (kind == "group") return std::make_shared<Group>();
    if (kind == "list") return std::make_shared<List>();
    if (kind == "progressBar") return std::make_shared<ProgressBar>();
    if (kind == "slider") return std::make_shared<Slider>();
    if (kind == "comboBox") return std::make_shared<ComboBox>();
    return nullptr;
}

// build() uses the result without a null test, so each ItemType needs a case here. A new type also
// needs one in kindMatches and a name in itemTypeOf.
NodePtr defaultFor(ItemType t) {
    switch (t) {
    case ItemType::Component: return std::make_shared<Component>();
    case ItemType::Button: return std::make_shared<Button>();
    case ItemType::ProgressBar: return std::make_shared<ProgressBar>();
    case ItemType::Slider: return std::make_shared<Slider>();
    case ItemType::ComboBox: return std::make_shared<ComboBox>();
    case ItemType::Image: return std::make_shared<Image>();
    }
    return nullptr;
}

// Tells whether a node from a bound creator can stand for the item's type. The tests are dynamic
// casts, so subclasses pass: a Component item accepts any class derived from Component.
bool kindMatches(Node& n, ItemType t) {
    switch (t) {
    case ItemType::Component: return n.as<Component>() != nullptr;
    case ItemType::Button: return n.as<Button>() != nullptr;
    // A Slider passes the ProgressBar cast too, so it is ruled out by hand; otherwise a class
    // bound to a progress bar item could be a slider.
    case ItemType::ProgressBar: return n.as<ProgressBar>() != nullptr && n.as<Slider>() == nullptr;
    case ItemType::Slider: return n.as<Slider>() != nullptr;
    case ItemType::ComboBox: return n.as<ComboBox>() != nullptr;
    case ItemType::Image: return n.as<Image>() != nullptr;
    }
    return false;
}

} // namespace

// --- registry --------------------------------------------------------------------

Package* Package::addPackage(const std::string& address, TextureLoader loader) {
    sync();
    std::string path = kestle::Application::resolveAsset(address + kSuffix);
    // A second call for the same resolved path returns the loaded package without reading the file
    // again, and its loader argument is dropped.
    for (auto& p : registry())
        if (p->source_ == path) return p.get();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError(path, "package file not found");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Pictures are named from the address as given, not from the resolved path. For the address
    // "ui/Main" the description is "ui/Main_wex.bytes" and the prefix "ui/Main_", so an item with
    // the file "bg.png" is asked for as "ui/Main_bg.png".
    return addPackageFromText(ss.str(), address + "_", std::move(loader), path);
}

// A fault in the document as a whole (bad JSON, no name, no items array) gives null and registers
// nothing. A fault in one item is logged and leaves out only that item.
Package* Package::addPackageFromText(const std::string& textIn, const std::string& resPrefix, TextureLoader loader,
                                     const std::string& source) {
    sync();
    const std::string where = source.empty() ? "package text" : source;
    json doc;
    if (std::string why; !kestle::parseJson(textIn, doc, &why)) {
        logError(where, "malformed package: " + why);
        return nullptr;
    }
    if (!doc.is_object()) {
        logError(where, "malformed package: the top level is not an object");
        return nullptr;
    }
    std::string name = text(doc, "name");
    if (name.empty()) {
        logError(where, "malformed package: no \"name\"");
        return nullptr;
    }
    if (auto* existing = getByName(name)) {
        kestle::Log::warning("wexa: package " + name + " is already loaded; " + where + " ignored");
        return existing;
    }
    auto items = doc.find("items");
    if (items == doc.end() || !items->is_array()) {
        logError(where, "malformed package: no \"items\" array");
        return nullptr;
    }
    auto pkg = std::make_unique<Package>();
    pkg->name_ = name;
    pkg->resPrefix_ = resPrefix;
    pkg->source_ = source;
    pkg->loader_ = std::move(loader);
    for (std::size_t i = 0; i < items->size(); ++i) {
        const json& d = (*items)[i];
        std::string at = where + ": items[" + std::to_string(i) + "]";
        if (!d.is_object() || text(d, "name").empty()) {
            logError(at, "an item needs an object with a \"name\"");
            continue;
        }
        bool ok;
        // A missing type, or one that is not a string, counts as "component"; only an unknown
        // string is refused.
        ItemType type = itemTypeOf(text(d, "type", "component"), ok);
        if (!ok) {
            logError(at, "unknown item type \"" + text(d, "type") + "\"");
            continue;
        }
        auto item = std::make_shared<PackageItem>();
        item->packageName = name;
        item->name = text(d, "name");
        item->type = type;
        item->width = integer(d, "width", 0);
        item->height = integer(d, "height", 0);
        item->file = text(d, "file");
        // The whole description is kept because children, controllers, transitions and properties
        // are read from it each time the item is built, not while loading.
        item->desc = d;
        if (pkg->byName_.count(item->name)) {
            logError(at, "item \"" + item->name + "\" appears twice; the first is kept");
            continue;
        }
        // Both containers share the same item object: byName_ serves the lookups, items_ keeps the
        // file's order.
        pkg->byName_[item->name] = item;
        pkg->items_.push_back(item);
    }
    registry().push_back(std::move(pkg));
    return registry().back().get();
}

Package* Package::getByName(const std::string& name) {
    sync();
    for (auto& p : registry())
        if (p->name_ == name) return p.get();
    return nullptr;
}

// Destroys the package, so Package pointers obtained earlier become invalid. Nodes already built
// keep their own item alive, because item_ is a shared pointer.
void Package::removePackage(const std::string& name) {
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](auto& p) { return p->name_ == name; }), r.end());
}

void Package::removeAllPackages() { registry().clear(); }

std::vector<std::string> Package::packageNames() {
    sync();
    std::vector<std::string> out;
    for (auto& p : registry()) out.push_back(p->name_);
    return out;
}

bool Package::splitURL(const std::string& url, std::string& pkg, std::string& item) {
    if (url.rfind("ui://", 0) != 0) return false;
    std::size_t slash = url.find('/', 5);
    if (slash == std::string::npos) return false;
    pkg = url.substr(5, slash - 5);
    item = url.substr(slash + 1);
    return !pkg.empty() && !item.empty();
}

const PackageItem* Package::getItem(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Gives null without logging for a bad address, an unloaded package or an unknown item, so it
// suits a mere test; createObjectFromURL logs each of these. The item belongs to the package.
const PackageItem* Package::getItemByURL(const std::string& url) {
    std::string p, i;
    if (!splitURL(url, p, i)) return nullptr;
    Package* pkg = getByName(p);
    return pkg ? pkg->getItem(i) : nullptr;
}

NodePtr Package::createObject(const std::string& pkgName, const std::string& item) {
    Package* pkg = getByName(pkgName);
    if (!pkg) {
        logError("ui://" + pkgName + "/" + item, "package not loaded");
        return nullptr;
    }
    return pkg->createObject(item);
}

NodePtr Package::createObjectFromURL(const std::string& url) {
    std::string p, i;
    if (!splitURL(url, p, i)) {
        logError(url, "not a ui:// address");
        return nullptr;
    }
    return createObject(p, i);
}

NodePtr Package::createObject(const std::string& itemName) const {
    auto it = byName_.find(itemName);
    if (it == byName_.end()) {
        logError("ui://" + name_ + "/" + itemName, "no such item");
        return nullptr;
    }
    return build(it->second);
}

// Returns the same texture for every request of an item while its package stays loaded, and null
// once the package is gone.
TexturePtr Package::textureOf(const PackageItem& item) {
    Package* pkg = getByName(item.packageName);
    if (!pkg) return nullptr;
    // operator[] makes an empty slot on the first request, and the reference lets the code below
    // fill it in place. The key is the item's address, which stays valid because the package owns
    // both the item and this map.
    auto& slot = pkg->textures_[&item];
    if (slot) return slot;
    std::string path = pkg->resPrefix_ + item.file;
    // The loader is asked first. If there is none, or it returns null, the blank below takes the
    // slot, so the loader is not asked again for this item.
    if (pkg->loader_) slot = pkg->loader_(path, item);
    if (!slot) {
        // Headless: a picture is its name and size.
        slot = std::make_shared<Texture>();
        slot->name = path;
        slot->width = item.width;
        slot->height = item.height;
    }
    return slot;
}

// --- building --------------------------------------------------------------------

namespace {

// Declared ahead because the calls form a ring: buildContent calls buildChild, which comes back to
// buildContent through Package::build.
NodePtr buildChild(const Package& pkg, const json& d, Component& parent, const std::string& at, int depth);

// Fills a node made from a non-image item. The order matters: controllers come first because
// children may refer to them, and the item's own properties and the controllers' pages are applied
// once the children exist.
void buildContent(const PackageItem& item, Node& node, int depth) {
    const json& d = item.desc;
    const std::string at = item.url();
    node.setSize(static_cast<float>(item.width), static_cast<float>(item.height));
    auto* com = node.as<Component>();
    if (com) {
        // Components made from items take input over their whole area unless the
        // item says "opaque": false.
        com->setOpaque(true);
        if (auto it = d.find("controllers"); it != d.end() && it->is_array()) {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                if (!c.is_object() || text(c, "name").empty()) {
                    logError(at + " controllers[" + std::to_string(i) + "]", "a controller needs a \"name\"");
                    continue;
                }
                std::vector<std::string> pages;
                if (auto p = c.find("pages"); p != c.end() && p->is_array())
                    for (auto& v : *p) pages.push_back(v.is_string() ? v.get<std::string>() : v.dump());
                auto ctl = std::make_shared<Controller>(text(c, "name"), std::move(pages));
                com->addController(ctl);
                // No child exists yet at this point, so the loop at the end of the function
                // applies each controller again for the children.
                ctl->setSelectedIndex(integer(c, "selected", 0));
            }
        }
        // An item knows its package only by name. If that package is no longer registered, the
        // children are skipped and the rest is still built.
        Package* pkg = Package::getByName(item.packageName);
        if (auto it = d.find("children"); pkg && it != d.end() && it->is_array()) {
            for (std::size_t i = 0; i < it->size(); ++i) {
                std::string cat = at + " children[" + std::to_string(i) + "]";
                // Children are built and added one at a time in file order, so an entry can refer
                // to siblings before it. One that fails has been logged and is left out without
                // stopping the others.
                if (NodePtr c = buildChild(*pkg, (*it)[i], *com, cat, depth)) com->addChild(c);
            }
            // Members join their group before they are children; lay out once all are.
            for (auto& c : com->children())
                if (auto* g = c->as<Group>()) g->layoutMembers();
        }
        if (auto it = d.find("transitions"); it != d.end() && it->is_array()) {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& t = (*it)[i];
                auto tr = std::make_shared<Transition>(text(t, "name"));
                if (auto items = t.find("items"); items != t.end() && items->is_array()) {
                    for (auto& ki : *items) {
                        if (!ki.is_object()) continue;
                        TransitionItem k;
                        k.time = num(ki, "time", 0);
                        k.target = text(ki, "target");
                        // A missing type means "alpha", while an unknown one is logged and drops
                        // only that keyframe.
                        std::string ty = text(ki, "type", "alpha");
                        if (ty == "xy") k.prop = TransitionProp::XY;
                        else if (ty == "size") k.prop = TransitionProp::Size;
                        else if (ty == "scale") k.prop = TransitionProp::Scale;
                        else if (ty == "pivot") k.prop = TransitionProp::Pivot;
                        else if (ty == "alpha") k.prop = TransitionProp::Alpha;
                        else if (ty == "rotation") k.prop = TransitionProp::Rotation;
                        else if (ty == "visible") k.prop = TransitionProp::Visible;
                        else {
                            logError(at + " transition " + tr->name(), "unknown keyframe type \"" + ty + "\"");
                            continue;
                        }
                        k.duration = num(ki, "duration", 0);
                        // Brings the allowed forms to one list of floats: 0.5 gives {0.5}, true
                        // gives {1}, [10, 20] gives {10, 20}. Array elements that are not numbers
                        // are left out, and anything else gives an empty list.
                        auto vals = [](const json& v) {
                            std::vector<float> out;
                            if (auto f = kestle::jsonReal<float>(v)) out.push_back(*f);
                            else if (v.is_boolean()) out.push_back(v.get<bool>() ? 1.0f : 0.0f);
                            else if (v.is_array())
                                for (auto& x : v)
                                    if (auto f = kestle::jsonReal<float>(x)) out.push_back(*f);
                            return out;
                        };
                        if (ki.contains("from")) k.from = vals(ki["from"]);
                        if (ki.contains("to")) k.to = vals(ki["to"]);
                        // Stored in the same field as "to" and read after it, so "value" wins when
                        // a keyframe has both.
                        if (ki.contains("value")) k.to = vals(ki["value"]);
                        k.ease = tween::easeFromName(text(ki, "ease", "quadOut"));
                        tr->addItem(std::move(k));
                    }
                }
                com->addTransition(tr);
            }
        }
    }
    // The parent is null because the node has none yet; "group" and "relatedController" therefore
    // work only in a child entry, not in an item's own description.
    applyCommon(node, d, nullptr);
    node.setName(""); // an item's own name is not its node's name
    applyKind(node, d, nullptr);
    // Called after the children, controllers and own properties are in place. The ProgressBar test
    // below takes in sliders as well.
    if (auto* b = node.as<Button>()) b->setupFromItem();
    if (auto* pb = node.as<ProgressBar>()) pb->setupFromItem();
    if (com)
        for (int i = 0; i < com->numControllers(); ++i) com->applyController(*com->getControllerAt(i));
}

// Builds one entry of "children", either from an item ("src") or as a plain kind ("kind"); "src"
// wins if both are given. The node returned is not attached yet, as buildContent adds it. Null
// means the entry was refused and the reason logged.
NodePtr buildChild(const Package& pkg, const json& d, Component& parent, const std::string& at, int depth) {
    if (!d.is_object()) {
        logError(at, "a child must be an object");
        return nullptr;
    }
    NodePtr n;
    std::string src = text(d, "src");
    if (!src.empty()) {
        std::string url = src.rfind("ui://", 0) == 0 ? src : "ui://" + pkg.name() + "/" + src;
        std::string p, i;
        // The result needs no test: a failed split leaves one of the names empty, loading refuses
        // packages and items without a name, and so the lookup below finds nothing and logs it.
        Package::splitURL(url, p, i);
        Package* owner = Package::getByName(p);
        const PackageItem* item = owner ? owner->getItem(i) : nullptr;
        if (!item) {
            logError(at, "no item " + url);
            return nullptr;
        }
        // build() already refuses an item that is met again inside itself; this limit also stops
        // long chains of different items.
        if (depth >= kMaxDepth) {
            logError(at, "items nest too deep (a loop?) at " + url);
            return nullptr;
        }
        // getItem gives a raw pointer, but the node must share ownership of its item, so the
        // owning pointer is fetched from the package's list.
        std::shared_ptr<const PackageItem> shared;
        for (auto& it : owner->items())
            if (it.get() == item) shared = it;
        n = Package::build(shared, depth + 1);
        if (!n) return nullptr;
    } else {
        std::string kind = text(d, "kind");
        n = newOfKind(kind);
        if (!n) {
            logError(at, "unknown kind \"" + kind + "\"");
            return nullptr;
        }
        if (auto* list = n->as<List>()) {
            std::string def = text(d, "defaultItem");
            if (!def.empty() && def.rfind("ui://", 0) != 0) def = "ui://" + pkg.name() + "/" + def;
            list->setDefaultItem(def);
        }
    }
    // For a node built from an item this is the second pass: with "alpha" 0.5 in the item, an
    // entry without "alpha" keeps 0.5 and one with "alpha" 1 ends at 1. The parent is passed now,
    // so groups and related controllers can be found.
    applyCommon(*n, d, &parent);
    applyKind(*n, d, &parent);
    if (auto* list = n->as<List>()) {
        if (flag(d, "virtual", false)) list->setVirtual();
        if (auto it = d.find("items"); it != d.end() && it->is_array()) {
            for (auto& entry : *it) {
                // An entry is either an address or an object with "src" and overrides. A bare name
                // gets the current package's prefix, as for children.
                std::string url = entry.is_string() ? entry.get<std::string>() : text(entry, "src");
                if (!url.empty() && url.rfind("ui://", 0) != 0) url = "ui://" + pkg.name() + "/" + url;
                if (Node* itemNode = list->addItemFromPool(url); itemNode && entry.is_object()) {
                    // The list is passed as the parent, so group and controller names in the entry
                    // are looked up in the list, not in the component around it.
                    applyCommon(*itemNode, entry, list);
                    applyKind(*itemNode, entry, list);
                }
            }
        }
    }
    return n;
}

} // namespace

namespace {
// The items being built, outermost first. An item met again on this chain holds itself
// (directly, through other items or through a list's items): building it would never end,
// or end only after an exponential number of nodes.
std::vector<const PackageItem*>& buildChain() {
    // There is one chain for the whole program, so building has to stay on a single thread.
    static std::vector<const PackageItem*> chain;
    return chain;
}
// Keeps an item on the chain for the length of a scope, so it is taken off on every way out,
// exceptions from a creator or onConstruct included. Copying is barred because each copy would pop
// an entry it had not pushed.
struct ChainEntry {
    explicit ChainEntry(const PackageItem* i) { buildChain().push_back(i); }
    ~ChainEntry() { buildChain().pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;
};
} // namespace

NodePtr Package::build(const std::shared_ptr<const PackageItem>& item, int depth) {
    if (!item) return nullptr;
    auto& chain = buildChain();
    // If A holds B and B holds A, the chain is {A, B} when A comes up again; it is refused with a
    // count of 2, and B is built without that child. The same item used twice side by side is
    // fine, since the first has left the chain by then.
    if (std::find(chain.begin(), chain.end(), item.get()) != chain.end()) {
        logError(item->url(), "the item holds itself (through " + std::to_string(chain.size()) + " items); not built");
        return nullptr;
    }
    // Stays in force until the return, so an onConstruct that asks for this same item also gets
    // null.
    ChainEntry onChain(item.get());
    NodePtr node;
    // A class bound to the item's address is tried first. If the creator returns null or a node of
    // the wrong kind, the default class is used instead, so node is set from here on.
    if (auto creator = Factory::creatorFor(item->url())) {
        node = creator();
        if (node && !kindMatches(*node, item->type)) {
            logError(item->url(), "the bound class is not of the item's kind; the default kind is built");
            node.reset();
        }
    }
    if (!node) node = defaultFor(item->type);
    // Set before the content is built, so packageItem() already answers during setup and in
    // onConstruct.
    node->item_ = item;
    if (item->type == ItemType::Image) {
        node->setSize(static_cast<float>(item->width), static_cast<float>(item->height));
        // The cast cannot give null: the node has either passed kindMatches for Image or come from
        // defaultFor.
        node->as<Image>()->setTexture(textureOf(*item));
        applyCommon(*node, item->desc, nullptr);
        node->setName("");
        applyKind(*node, item->desc, nullptr);
    } else {
        buildContent(*item, *node, depth);
    }
    // Nested items reach this before the item that holds them. For a child, the overrides from its
    // entry, its name included, and its parent link come only after build() returns, so
    // onConstruct sees the item's own values.
    node->onConstruct();
    return node;
}

} // namespace wexa
