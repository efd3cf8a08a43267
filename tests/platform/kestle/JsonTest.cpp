// Records to and from JSON by field name, in declaration order.
#include "platform/kestle/Json.h"

#include <gtest/gtest.h>

#include <map>

namespace demo {
// Used as a list element and behind a pointer in Save, so nested records are covered both ways.
struct Item {
    std::string id;
    int count = 0;
};
// The order of the names given here is the order in which the members are written.
KESTLE_JSON_RECORD(Item, id, count)

struct Save {
    int zeta = 7;
    std::string alpha = "a";
    std::vector<Item> items;
    std::map<std::string, int> marks;
    std::shared_ptr<Item> extra;
    std::optional<double> price;
};
KESTLE_JSON_RECORD(Save, zeta, alpha, items, marks, extra, price)

class Private {
public:
    // The form for use inside a class. It names code and msg ahead of their declarations.
    KESTLE_JSON_RECORD_IN(Private, code, msg)
    int code = 0;
    std::string msg;
};
} // namespace demo

TEST(JsonRecord, WritesFieldsInDeclarationOrderWithNullForAbsentValues) {
    demo::Save s;
    s.items.push_back({"801", 2});
    // Inserted b before a, but std::map iterates by key, so the expected text has a first.
    s.marks["b"] = 1;
    s.marks["a"] = 2;
    EXPECT_EQ(kestle::toJson(s).dump(),
              R"({"zeta":7,"alpha":"a","items":[{"id":"801","count":2}],"marks":{"a":2,"b":1},"extra":null,"price":null})");
    demo::Private p;
    p.code = 1;
    EXPECT_EQ(kestle::Json(p).dump(), R"({"code":1,"msg":""})");
}

TEST(JsonRecord, ReadingKeepsDefaultsForMissingMembersAndRoundTrips) {
    // The inner object has no count, so the default also has to hold in a nested record. The
    // member named unknown matches no field and is ignored.
    auto s = kestle::fromJson<demo::Save>(kestle::Json::parse(R"({"alpha":"x","extra":{"id":"9"},"price":1.5,"unknown":1})"));
    EXPECT_EQ(s.zeta, 7);
    EXPECT_EQ(s.alpha, "x");
    ASSERT_TRUE(s.extra);
    EXPECT_EQ(s.extra->id, "9");
    EXPECT_EQ(s.extra->count, 0);
    EXPECT_EQ(s.price, 1.5);
    auto again = kestle::fromJson<demo::Save>(kestle::toJson(s));
    // Save has no operator==, so the two records are compared through the JSON they write.
    EXPECT_EQ(kestle::toJson(again), kestle::toJson(s));
}

TEST(JsonRecord, WrongTypesAndNonObjectsAreErrorsNotSilentDefaults) {
    // The last text has its fault inside a list element, so an error must travel up from a nested
    // record.
    const char* bad[] = {R"({"zeta":"seven"})", R"([1,2])", R"("text")", R"({"items":[{"count":"x"}]})"};
    for (auto* text : bad) {
        demo::Save out;
        // 99 differs from the default 7, so both a partial write and a reset to defaults would be
        // noticed.
        out.zeta = 99;
        std::string err;
        EXPECT_FALSE(kestle::parseRecord(text, out, &err)) << text;
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(out.zeta, 99) << "a failed read leaves the record alone";
    }
    demo::Save out;
    // The error pointer may be left out. Broken text still gives false and throws nothing.
    EXPECT_FALSE(kestle::parseRecord("{broken", out));
}
