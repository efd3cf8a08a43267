// Packages: a hand-written file loads and builds; bound classes are built (also as list
// items); bad input is logged and builds nothing.
#include "WexaFixture.h"

#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"

using namespace wexa;

namespace {
// A program widget bound to an item: records what it found when the library called
// its hook.
struct SkinItemView : Component {
    // Counts hook calls over all instances. It lasts beyond a single test, so the test that uses
    // it sets it to 0 first.
    static inline int built = 0;
    Text* label = nullptr;
    // Starts at -1 so that a hook that never ran can be told from one that ran and found no
    // controllers.
    int controllersAtHook = -1;
    // Looks up the label and the controllers at the moment of the call, which shows whether
    // children and controllers were already built when the hook ran. Reading them later from the
    // test could not show that order.
    void onConstruct() override {
        ++built;
        label = find<Text>("CC_labelName");
        controllersAtHook = numControllers();
    }
};
// A Component that does not derive from Button, bound below to a button item to provoke the
// mismatch.
struct NotAButton : Component {};
} // namespace

TEST_F(WexaFixture, HandWrittenPackageBuildsItsTree) {
    ASSERT_NE(loadDemo(), nullptr);
    // The comparison is by pointer: a second load must not create another package under the same
    // name.
    EXPECT_EQ(loadDemo(), Package::getByName("demo")); // adding again returns the loaded one
    const PackageItem* item = Package::getItemByURL("ui://demo/PanelDemo");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->width, 576);

    // Objects come back as the base node type, so the cast also checks that the item was built as
    // a component.
    auto panel = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://demo/PanelDemo"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->resourceURL(), "ui://demo/PanelDemo");
    EXPECT_FLOAT_EQ(panel->pivotX(), 0.5f);
    EXPECT_TRUE(panel->opaque());

    auto* title = panel->find<Text>("cc_labelTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "皮肤商店");
    EXPECT_EQ(title->color(), 0xffcc00ffu);
    EXPECT_FLOAT_EQ(title->width(), 4 * 32.0f); // four wide characters

    // The name is searched through the whole panel and the type argument casts the result. The
    // button sits in the middle of the panel: (576 - 120) / 2 = 228.
    auto* ok = panel->find<Button>("cc_buttonOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->title(), "OK");
    EXPECT_FLOAT_EQ(ok->x(), 228);
    EXPECT_FLOAT_EQ(ok->width(), 120);
    // find does not skip invisible nodes, so hidden children can be fetched and shown later.
    EXPECT_FALSE(panel->find("CC_buttonHidden")->visible());

    auto* bar = panel->find<ProgressBar>("cc_progressBar");
    ASSERT_NE(bar, nullptr);
    // The bar child's width follows the value: 200 * 25 / 100 = 50.
    EXPECT_FLOAT_EQ(bar->getChild("bar")->width(), 50); // 25 of 100 on a 200-wide bar
    EXPECT_EQ(dynamic_cast<Text*>(bar->getChild("title"))->text(), "25%");

    ASSERT_NE(panel->getController("tab"), nullptr);
    EXPECT_EQ(panel->getController("tab")->pageCount(), 3);
    EXPECT_NE(panel->getTransition("in"), nullptr);
}

TEST_F(WexaFixture, DepthFirstFindTakesFirstMatchAndSearchesOnlyComponents) {
    auto outer = std::make_shared<Component>();
    auto a = std::make_shared<Component>();
    auto b = std::make_shared<Component>();
    auto deep = std::make_shared<Text>();
    deep->setName("cc_title");
    auto later = std::make_shared<Text>();
    later->setName("cc_title");
    b->addChild(deep);
    a->addChild(b);
    outer->addChild(a);
    outer->addChild(later);
    // The search finishes the whole subtree of the first child before it looks at the next one. It
    // works here while the components in between have not been given names.
    EXPECT_EQ(outer->find("cc_title"), deep.get()); // two levels down, but before `later`
    EXPECT_EQ(outer->getChildByPath(""), nullptr);
    // A path, unlike a search, has to match a name at every step, so the two components are named
    // before the lookup.
    a->setName("a");
    b->setName("b");
    EXPECT_EQ(outer->getChildByPath("a/b/cc_title"), deep.get());
}

TEST_F(WexaFixture, BoundClassIsBuiltDirectlyNestedAndAsListItem) {
    // The binding is keyed by the item's address and can be made before the package is loaded.
    Factory::bind<SkinItemView>("ui://demo/SkinItem");
    SkinItemView::built = 0;
    ASSERT_NE(loadDemo(), nullptr);

    // The caller asks for a plain object by address and gets the bound class, with no mention of
    // that class at this point.
    auto direct = Package::createObjectFromURL("ui://demo/SkinItem");
    auto* view = direct->as<SkinItemView>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->label, nullptr); // content was in place when the hook ran
    EXPECT_EQ(view->controllersAtHook, 1);

    auto panel = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://demo/PanelDemo"));
    auto* list = panel->find<List>("CC_listShop");
    ASSERT_NE(list, nullptr);
    list->setNumItems(10);
    ASSERT_GT(list->numChildren(), 0);
    // List items go through the same construction as direct objects, so every row must be of the
    // bound class as well.
    for (auto& c : list->children()) EXPECT_NE(c->as<SkinItemView>(), nullptr);
    // One hook call for the direct object plus one for each row. The row count is read from the
    // list, not assumed to be the 10 items asked for.
    EXPECT_EQ(SkinItemView::built, 1 + list->numChildren());
    // Bindings are static and would otherwise change what later tests get from the same address.
    Factory::unbind("ui://demo/SkinItem");
}

// A button item needs a class that derives from Button. When the bound class does not, the library
// logs an error and builds its own Button, so callers still get a usable object.
TEST_F(WexaFixture, BoundClassOfWrongKindFallsBackWithLog) {
    kestle::LogCapture log;
    Factory::bind<NotAButton>("ui://demo/ButtonOk");
    ASSERT_NE(loadDemo(), nullptr);
    auto n = Package::createObjectFromURL("ui://demo/ButtonOk");
    EXPECT_NE(n->as<Button>(), nullptr);
    EXPECT_TRUE(log.contains("not of the item's kind", kestle::LogLevel::Error));
    Factory::unbind("ui://demo/ButtonOk");
}

TEST_F(WexaFixture, BadPackagesAndAddressesAreLoggedNotFatal) {
    kestle::LogCapture log;
    // The message shows how the file name is formed: the given path with "_wex.bytes" added.
    EXPECT_EQ(Package::addPackage("Assets/Game/wexa/none/none"), nullptr);
    EXPECT_TRUE(log.contains("none_wex.bytes: package file not found", kestle::LogLevel::Error));

    EXPECT_EQ(Package::addPackage("Assets/Game/wexa/broken/broken"), nullptr);
    EXPECT_TRUE(log.contains("broken_wex.bytes: malformed package", kestle::LogLevel::Error));

    // A package is found by its name, so text without one is refused even though it is valid JSON.
    EXPECT_EQ(Package::addPackageFromText(R"({"items": []})", "x_"), nullptr);
    EXPECT_TRUE(log.contains("no \"name\"", kestle::LogLevel::Error));

    // Bad items and children are skipped; the rest of the package loads.
    auto* p = Package::addPackageFromText(R"({"name": "half", "items": [
        {"name": "Odd", "type": "spaceship"},
        {"name": "Ok", "children": [{"kind": "laser"}, {"src": "Missing"}, {"kind": "text", "name": "t"}]}]})",
                                          "half_", {}, "half.json");
    ASSERT_NE(p, nullptr);
    // The item of unknown type is left out completely, so looking it up gives null.
    EXPECT_EQ(p->getItem("Odd"), nullptr);
    EXPECT_TRUE(log.contains("half.json: items[0]: unknown item type", kestle::LogLevel::Error));
    auto ok = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://half/Ok"));
    ASSERT_NE(ok, nullptr);
    // Of the three children only the text remains; the unknown kind and the missing source are
    // each logged and skipped without spoiling their parent.
    EXPECT_EQ(ok->numChildren(), 1);
    EXPECT_TRUE(log.contains("unknown kind \"laser\"", kestle::LogLevel::Error));
    EXPECT_TRUE(log.contains("no item ui://half/Missing", kestle::LogLevel::Error));

    EXPECT_EQ(Package::createObjectFromURL("ui://demo/PanelDemo"), nullptr); // not loaded
    EXPECT_EQ(Package::createObjectFromURL("ui://half/Nope"), nullptr);
    // Neither a string that is no address nor, below, an address that names a package but no item
    // may throw; both simply give null.
    EXPECT_EQ(Package::createObjectFromURL("not-an-address"), nullptr);
    EXPECT_EQ(Package::getItemByURL("ui://half"), nullptr);
}

TEST_F(WexaFixture, ItemThatHoldsItselfIsRefusedAtOnce) {
    kestle::LogCapture log;
    // Twice in itself: without the chain check this builds about 2^32 nodes.
    ASSERT_NE(Package::addPackageFromText(
                  R"({"name":"p","items":[{"name":"a","children":[{"src":"a"},{"src":"a"},{"kind":"text","name":"t"}]}]})", "p_"),
              nullptr);
    auto a = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://p/a"));
    ASSERT_NE(a, nullptr);
    // Each reference back to the item is dropped where it occurs, so the outer object is still
    // built with its remaining child. There are two such references, hence two log entries.
    EXPECT_EQ(a->numChildren(), 1); // only the text
    EXPECT_EQ(log.count("holds itself"), 2);
    // Through another item and through a list's items.
    ASSERT_NE(Package::addPackageFromText(R"({"name":"q","items":[
        {"name":"a","children":[{"src":"b"}]},
        {"name":"b","children":[{"kind":"list","name":"l","items":["a"]}]}]})", "q_"),
              nullptr);
    // The chain here is a, then b, then the list's item a again. The check has to follow the chain
    // of items under construction across other items and list entries, not just compare an item
    // with its direct children.
    auto qa = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://q/a"));
    ASSERT_NE(qa, nullptr);
    EXPECT_TRUE(log.contains("ui://q/a: the item holds itself", kestle::LogLevel::Error));
    // The same item side by side is no loop.
    ASSERT_NE(Package::addPackageFromText(R"({"name":"r","items":[{"name":"leaf"},
        {"name":"two","children":[{"src":"leaf","name":"x"},{"src":"leaf","name":"y"}]}]})", "r_"),
              nullptr);
    auto two = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://r/two"));
    ASSERT_NE(two, nullptr);
    // Both copies are built because the first "leaf" is finished before the second begins; only an
    // item that is still under construction counts as a loop.
    EXPECT_EQ(two->numChildren(), 2);
}

TEST_F(WexaFixture, HostileNumbersAndNestingAreRefusedOrDefaulted) {
    kestle::LogCapture log;
    // Not loadable: a number the reader cannot hold, and nesting past the limit.
    EXPECT_EQ(Package::addPackageFromText(R"({"x":1e400})", "x_"), nullptr);
    EXPECT_TRUE(log.contains("malformed package: [json.exception.out_of_range.406]", kestle::LogLevel::Error));
    // With no limit on depth, 8000 nested arrays could exhaust the stack of a recursive reader.
    // The text is refused at 256 levels.
    EXPECT_EQ(Package::addPackageFromText(std::string(8000, '[') + std::string(8000, ']'), "x_"), nullptr);
    EXPECT_TRUE(log.contains("malformed package: nested deeper than 256 levels", kestle::LogLevel::Error));

    // Integer fields out of range or given floats keep their defaults; float fields out
    // of float range too.
    auto* p = Package::addPackageFromText(std::string(R"({"name":"n","items":[
        {"name":"big","width":1e10,"height":)") + std::string(61, '9') + R"(,
         "controllers":[{"name":"c","pages":["a","b"],"selected":1e30}],
         "children":[{"kind":"text","name":"t","fontSize":1e10,"color":1e30,"x":1e300,"width":12.5},
                     {"kind":"list","name":"l","columnCount":-1e20}]},
        {"name":"ok","width":7,"height":8}]})",
                                          "n_");
    ASSERT_NE(p, nullptr);
    // An int ends at 2147483647, so 1e10 does not fit, and neither does the 61-digit height. Both
    // fields fall back to 0 instead of a cut-off number, while the neighbouring item keeps its
    // valid sizes.
    EXPECT_EQ(p->getItem("big")->width, 0);
    EXPECT_EQ(p->getItem("big")->height, 0);
    EXPECT_EQ(p->getItem("ok")->width, 7);
    auto big = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://n/big"));
    ASSERT_NE(big, nullptr);
    // The selected page of 1e30 is ignored too, which leaves the controller on its first page.
    EXPECT_EQ(big->getController("c")->selectedIndex(), 0);
    auto* t = big->find<Text>("t");
    ASSERT_NE(t, nullptr);
    // Compared with a freshly made Text, so the test stays right if the default font size or
    // colour is ever changed.
    EXPECT_EQ(t->fontSize(), Text().fontSize());
    EXPECT_EQ(t->color(), Text().color());
    // 1e300 is a valid double but lies beyond the largest float, about 3.4e38, so the position
    // keeps its default.
    EXPECT_FLOAT_EQ(t->x(), 0);
    EXPECT_FLOAT_EQ(t->width(), 12.5f); // a float field takes a float
    EXPECT_EQ(big->find<List>("l")->columnCount(), List().columnCount());
}

// Sizes and values that fit a float but not an int, where they become counts and
// whole numbers: a virtual list's height and a bar's max and value.
TEST_F(WexaFixture, HugeSizesAndValuesBecomeCountsInRange) {
    // 1e20 is well inside the range of float, so these values are accepted on loading. The risk
    // comes later, when they are turned into int: in C++ such a conversion is undefined when the
    // value does not fit.
    auto* p = Package::addPackageFromText(R"({"name":"huge","items":[
        {"name":"row","width":10,"height":10},
        {"name":"bar","type":"progressBar","max":1e20,"value":1e20,"titleType":"valueAndMax",
         "children":[{"kind":"text","name":"title"}]},
        {"name":"page","children":[
          {"kind":"list","name":"tall","virtual":true,"defaultItem":"row","width":10,"height":1e20},
          {"src":"bar","name":"b"}]}]})",
                                          "huge_");
    ASSERT_NE(p, nullptr);
    auto page = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://huge/page"));
    ASSERT_NE(page, nullptr);
    auto* tall = page->find<List>("tall");
    ASSERT_TRUE(tall && tall->isVirtual());
    // The renderer is in place before the item count is set, because setting the count makes the
    // list create its rows.
    tall->itemRenderer = [](int, Node&) {};
    tall->setNumItems(5);
    // The height has room for 1e20 / 10 = 1e19 rows, far more than an int can count. The row count
    // must end up limited by the five items.
    EXPECT_EQ(tall->numChildren(), 5); // every item fits
    auto* bar = page->find<ProgressBar>("b");
    ASSERT_NE(bar, nullptr);
    // Both numbers are held at the largest int for display.
    EXPECT_EQ(bar->find<Text>("title")->text(), "2147483647/2147483647");
    // The minimum is lowered first so that the value set next is not below it. The title then
    // shows the smallest int.
    bar->setMin(-1e300);
    bar->setValue(-1e300);
    bar->setTitleType(ProgressTitleType::Value);
    EXPECT_EQ(bar->find<Text>("title")->text(), "-2147483648");
    // Both ends of this tween are beyond the float range. No check follows and no frame runs, so
    // this covers only starting such a tween.
    bar->tweenValue(1e300, 0.1f); // tweens run in float
}

TEST_F(WexaFixture, RemovedPackageIsGoneAndImagesGetTexturesFromItsLoader) {
    std::string asked;
    auto* p = Package::addPackageFromText(R"({"name": "pics", "items": [{"name": "star", "type": "image", "file": "star.png", "width": 8, "height": 9}]})",
                                          "Assets/Game/wexa/pics/pics_",
                                          [&](const std::string& path, const PackageItem& item) {
                                              asked = path;
                                              auto t = std::make_shared<Texture>();
                                              t->name = item.name;
                                              t->width = item.width;
                                              return t;
                                          });
    ASSERT_NE(p, nullptr);
    auto img = Package::createObjectFromURL("ui://pics/star");
    ASSERT_NE(img->as<Image>(), nullptr);
    EXPECT_EQ(asked, "Assets/Game/wexa/pics/pics_star.png");
    EXPECT_EQ(img->as<Image>()->texture()->width, 8);
    // Removal affects lookups by name; objects built earlier go on working with the item they
    // hold.
    Package::removePackage("pics");
    EXPECT_EQ(Package::getByName("pics"), nullptr);
    EXPECT_EQ(img->resourceURL(), "ui://pics/star"); // a built node keeps its item
}

namespace {
// A loader class that answers external pictures later, as a web download would.
struct DeferredLoader : Loader {
    // Loaders that have asked for an external picture, in order. The pointers do not own anything,
    // so the test clears the list before use and checks its size to see whether a request was
    // made.
    static inline std::vector<DeferredLoader*> asked;
    int freed = 0;
    // Only notes the request and returns without a result, leaving the loader waiting until
    // arrive() is called.
    void loadExternal() override { asked.push_back(this); }
    // Counts the pictures handed back, so the test can check that each external texture is
    // released once.
    void freeExternal(const TexturePtr&) override { ++freed; }
    // Plays the end of a download: false reports a failure, true delivers a new texture 64 wide, a
    // width that differs from the package icon's 24.
    void arrive(bool ok) {
        if (!ok) return onExternalLoadFailed();
        auto t = std::make_shared<Texture>();
        t->name = url();
        t->width = 64;
        onExternalLoadSuccess(t);
    }
};
} // namespace

TEST_F(WexaFixture, ReplaceableLoaderClassFetchesExternalPictures) {
    // Set before the button is built, because the class is chosen when the loader child is
    // created.
    Factory::setLoaderClass<DeferredLoader>();
    DeferredLoader::asked.clear();
    ASSERT_NE(loadDemo(), nullptr);
    auto button = std::dynamic_pointer_cast<Button>(Package::createObjectFromURL("ui://demo/ButtonOk"));
    auto* icon = dynamic_cast<DeferredLoader*>(button->iconNode());
    ASSERT_NE(icon, nullptr); // the package's loader child is built as the program's class

    icon->setUrl("ui://demo/lockIcon"); // package pictures never go external
    EXPECT_TRUE(DeferredLoader::asked.empty());
    EXPECT_EQ(icon->texture()->width, 24);

    icon->setUrl("https://cdn.example/a.png");
    ASSERT_EQ(DeferredLoader::asked.size(), 1u);
    // The earlier package picture is dropped as soon as the address changes, so the loader shows
    // nothing while it waits.
    EXPECT_EQ(icon->texture(), nullptr);
    icon->arrive(true);
    EXPECT_EQ(icon->texture()->width, 64);
    icon->setUrl("https://cdn.example/b.png"); // the old picture is released
    // The count is exactly 1, so the package icon replaced earlier did not go through
    // freeExternal; that call is for external pictures only.
    EXPECT_EQ(icon->freed, 1);
    icon->arrive(false);
    EXPECT_TRUE(icon->loadFailed());
    EXPECT_EQ(icon->texture(), nullptr);

    // Without this reference, disposing the button could destroy the loader, and the late answer
    // below would call into a dead object.
    auto keep = icon->self(); // a pending download holds its loader
    button->dispose();
    icon->arrive(true); // after disposal: handed straight back
    EXPECT_EQ(icon->texture(), nullptr);
    // The picture that arrives too late is released at once and never shown. The failed download
    // added nothing to the count, as it brought no texture.
    EXPECT_EQ(icon->freed, 2);
    // Puts the library's own loader class back, since the chosen class is static and would carry
    // over into other tests.
    Factory::reset();
}

TEST_F(WexaFixture, GroupLayoutPlacesShownMembersInOrderUntilSwitchedOff) {
    // A group is a sibling of its members, not their parent: members name it in their "group"
    // field. A horizontal layout starts at the group's own x and takes the members in child order.
    ASSERT_NE(Package::addPackageFromText(R"({"name": "grp", "items": [{"name": "Row", "width": 576, "height": 200,
      "children": [
        {"kind": "group", "name": "row", "x": 100, "y": 50, "layout": "horizontal", "columnGap": 10},
        {"kind": "graph", "name": "a", "x": 0, "y": 60, "width": 80, "height": 40, "group": "row"},
        {"kind": "graph", "name": "b", "x": 0, "y": 70, "width": 50, "height": 40, "group": "row", "visible": false},
        {"kind": "graph", "name": "c", "x": 0, "y": 80, "width": 30, "height": 40, "group": "row"},
        {"kind": "group", "name": "free", "x": 0, "y": 0},
        {"kind": "graph", "name": "d", "x": 7, "y": 8, "width": 30, "height": 40, "group": "free"}]}]})",
                                           "grp_"),
              nullptr);
    auto row = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://grp/Row"));
    ASSERT_TRUE(row);
    Node* a = row->getChild("a");
    Node* b = row->getChild("b");
    Node* c = row->getChild("c");
    auto* group = dynamic_cast<Group*>(row->getChild("row"));
    ASSERT_TRUE(a && b && c && group);
    // Hidden members take no room; the other coordinate stays as authored.
    EXPECT_FLOAT_EQ(a->x(), 100);
    // The hidden member counts for neither its width nor its gap: 100 + 80 + 10 = 190.
    EXPECT_FLOAT_EQ(c->x(), 190);
    EXPECT_FLOAT_EQ(c->y(), 80);
    // Showing the member lays the group out again at once: it takes 190, and the next one moves to
    // 190 + 50 + 10 = 250.
    b->setVisible(true);
    EXPECT_FLOAT_EQ(b->x(), 190);
    EXPECT_FLOAT_EQ(c->x(), 250);
    // Switched off, members stay where they are put.
    group->setLayout(GroupLayout::None);
    c->setX(5);
    // With the layout still on, hiding the first member would pull the second back to 100. It has
    // to stay at 190, and the hand-set 5 has to stay too.
    a->setVisible(false);
    EXPECT_FLOAT_EQ(b->x(), 190);
    EXPECT_FLOAT_EQ(c->x(), 5);
    // Without a layout nothing moves at all.
    EXPECT_FLOAT_EQ(row->getChild("d")->x(), 7);
}
