// The channel records as wire format: members written in field order with null/0/false
// defaults, and the strict reader the channel relies on (ints from JSON integers only,
// texts from strings or null, booleans from booleans, "any" unchanged).
#include "services/sdk/SdkStruct.h"

#include <gtest/gtest.h>


using namespace SdkStruct;

// The dumps are compared as text, so the order of the members counts as well as their values.
// Fields that an initialiser leaves out must still be written with their default, not dropped.
TEST(SdkStructWriter, FieldsInDeclarationOrderWithDefaults) {
    EXPECT_EQ(toJson(C_openShare{.userData = "u"}).dump(),
              R"({"title":null,"content":null,"imagePath":null,"url":null,"userData":"u"})");
    // Here userData is a text that happens to hold JSON, so it goes out as one string with its
    // quotes escaped, not as a nested object.
    EXPECT_EQ(toJson(C_openAdv{.advId = "a1", .userData = R"({"advName":"x"})", .tag = "t"}).dump(),
              R"({"advId":"a1","userData":"{\"advName\":\"x\"}","tag":"t","multitonRewardMsg":null})");
    // The same list left unset is written as null in the case above. Once set, it becomes an array
    // of texts.
    EXPECT_EQ(toJson(C_openAdv{.multitonRewardMsg = TextList{"100", "200"}})["multitonRewardMsg"].dump(),
              R"(["100","200"])");
    EXPECT_EQ(toJson(C_closeNativeAdv{}).dump(), R"({"advId":null,"closeType":0,"userData":null})");
    // In this record userData takes any value, so 7 stays a bare number instead of turning into
    // "7".
    EXPECT_EQ(toJson(C_vibrate{.type = "short", .intensity = "light", .userData = 7}).dump(),
              R"({"type":"short","intensity":"light","userData":7})");
    // A record without fields is still written as an object, never as null.
    EXPECT_EQ(toJson(R_clickNativeAdvResult{}).dump(), "{}");

    // The long reply record: 20 flags, then the texts, then the list.
    Json j = R_channelInfoResult{};
    // This must be an ASSERT: with fewer members, the std::next steps of 19 and 23 below could run
    // past the end.
    ASSERT_EQ(j.size(), 26u);
    EXPECT_EQ(j.begin().key(), "isAbout");
    // Positions count from 0, so 19 is the twentieth member, the last of the flags.
    EXPECT_EQ(std::next(j.begin(), 19).key(), "isSupportLaunchReward");
    EXPECT_EQ(std::next(j.begin(), 23).key(), "uuid");
    // An empty plain list is written as [], unlike the unset multitonRewardMsg above, which gives
    // null.
    EXPECT_EQ(j["jumpInfo"], Json::array());
    EXPECT_EQ(j["isAbout"], false);
}

// Covers both ways in: fromJson takes a Json value, parseRecord takes its text.
TEST(SdkStructWriter, WrittenRecordsReadBackEqual) {
    R_openJumpGame r{.code = 1,
                     .jumpInfo = {JumpInfoData{.index = "g1", .url = "http://x/p.png", .bReceived = true,
                                               .rewards = {{101, 5}, {102, 1}}}},
                     .type = "single"};
    // Whole records are compared, so a loss inside the nested jumpInfo or its reward pairs fails
    // here too.
    EXPECT_EQ(fromJson<R_openJumpGame>(toJson(r)), r);
    R_openNativeAdvResult n{.code = 1, .nativeData = NativeData{.url = "u", .title = "t"}};
    auto back = parseRecord<R_openNativeAdvResult>(toJson(n).dump());
    ASSERT_TRUE(back.nativeData.has_value());
    EXPECT_EQ(back.nativeData->title, "t");
    // desc was never set: it is written as null and must come back as a null text, not as an empty
    // one.
    EXPECT_TRUE(back.nativeData->desc.isNull());
}


TEST(SdkStructReader, IntegersOnlyFromJsonIntegers) {
    struct C {
        const char* text;
        bool ok;
        // Compared only where ok is true; the 0 in the refused rows is a filler.
        int code;
    };
    // The literal 2147483648 does not fit an int, so its negation has a wider type. The braces
    // accept it because the constant's value, -2147483648, does fit.
    const C cases[] = {
        {R"({"code":1})", true, 1},
        {R"({"code":-2147483648})", true, -2147483648},
        {R"({"code":2147483647})", true, 2147483647},
        {R"({})", true, 0},                            // absent: default
        {R"({"other":"x","code":2})", true, 2},        // undeclared member skipped
        {R"({"code":"1"})", false, 0},                 // text
        {R"({"code":1.5})", false, 0},                 // fraction
        {R"({"code":1.0})", false, 0},                 // a JSON float is not an integer
        {R"({"code":true})", false, 0},                // boolean
        {R"({"code":null})", false, 0},                // null
        {R"({"code":2147483648})", false, 0},          // beyond 32 bits
        {R"({"code":-2147483649})", false, 0},
        {R"({"code":[1]})", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.ok) EXPECT_EQ(parseRecord<R_shareResult>(c.text).code, c.code);
        else EXPECT_THROW(parseRecord<R_shareResult>(c.text), MappingError);
    }
}

// Null separates the two kinds: a text takes it as "no text", while a boolean refuses it just as
// it refuses 1 or "true".
TEST(SdkStructReader, TextsFromStringsOrNullBooleansFromBooleans) {
    struct C {
        const char* text;
        bool ok;
    };
    const C textCases[] = {
        {R"({"msg":"hi"})", true}, {R"({"msg":null})", true}, {R"({"msg":""})", true},
        {R"({"msg":5})", false},   {R"({"msg":true})", false}, {R"({"msg":{}})", false},
        {R"({"msg":["a"]})", false},
    };
    for (const auto& c : textCases) {
        SCOPED_TRACE(c.text);
        if (c.ok) EXPECT_NO_THROW(parseRecord<R_shareResult>(c.text));
        else EXPECT_THROW(parseRecord<R_shareResult>(c.text), MappingError);
    }
    // Null and absent end in the same state, a null text. An empty string is a value of its own,
    // so isNull() must be false for it.
    EXPECT_TRUE(parseRecord<R_shareResult>(R"({"msg":null})").msg.isNull());
    EXPECT_TRUE(parseRecord<R_shareResult>(R"({})").msg.isNull());
    EXPECT_EQ(parseRecord<R_shareResult>(R"({"msg":""})").msg, "");
    EXPECT_FALSE(parseRecord<R_shareResult>(R"({"msg":""})").msg.isNull());
    // copInfo given as an object instead of its text.
    EXPECT_THROW(parseRecord<R_channelInfoResult>(R"({"copInfo":{"a":1}})"), MappingError);

    // Here ok says whether the data is accepted, not which value is read, so the row with false
    // also has ok set to true. The value itself is checked after the loop.
    const C boolCases[] = {
        {R"({"bHasPrompt":true})", true}, {R"({"bHasPrompt":false})", true}, {R"({"bHasPrompt":1})", false},
        {R"({"bHasPrompt":"true"})", false}, {R"({"bHasPrompt":null})", false},
    };
    for (const auto& c : boolCases) {
        SCOPED_TRACE(c.text);
        if (c.ok) EXPECT_NO_THROW(parseRecord<R_getShortcutStateResult>(c.text));
        else EXPECT_THROW(parseRecord<R_getShortcutStateResult>(c.text), MappingError);
    }
    EXPECT_TRUE(parseRecord<R_getShortcutStateResult>(R"({"bHasPrompt":true})").bHasPrompt);
}

TEST(SdkStructReader, AnyFieldsListsAndNestedRecords) {
    // "any" keeps text, number and boolean unchanged.
    EXPECT_EQ(parseRecord<R_jumpOtherGameNormal>(R"({"userData":"s"})").userData, Json("s"));
    EXPECT_EQ(parseRecord<R_jumpOtherGameNormal>(R"({"userData":3})").userData, Json(3));
    EXPECT_EQ(parseRecord<R_jumpOtherGameNormal>(R"({"userData":true})").userData, Json(true));

    // The integer rule holds at depth: [[101,2],[5,1]] is read as two pairs, while the text "2"
    // inside a pair further down refuses the whole record.
    EXPECT_EQ(parseRecord<R_jumpOtherGameReward>(R"({"rewards":[[101,2],[5,1]]})").rewards,
              (IntLists{{101, 2}, {5, 1}}));
    // A null list reads as an empty one, but an object in its place is refused.
    EXPECT_TRUE(parseRecord<R_jumpOtherGameReward>(R"({"rewards":null})").rewards.empty());
    EXPECT_THROW(parseRecord<R_jumpOtherGameReward>(R"({"rewards":[[101,"2"]]})"), MappingError);
    EXPECT_THROW(parseRecord<R_jumpOtherGameReward>(R"({"rewards":{"a":1}})"), MappingError);

    // A null nested record leaves the optional without a value; anything else that is not an
    // object, such as a text, is an error.
    EXPECT_FALSE(parseRecord<R_openNativeAdvResult>(R"({"code":1,"nativeData":null})").nativeData.has_value());
    EXPECT_THROW(parseRecord<R_openNativeAdvResult>(R"({"nativeData":"x"})"), MappingError);

    // The error names where in the record the mismatch is.
    try {
        // The first element is valid and the second has a number for index, so the path must say
        // [1], counted from 0.
        parseRecord<R_openJumpGame>(R"({"code":1,"jumpInfo":[{"index":"a"},{"index":7}]})");
        // Reached only when nothing was thrown. FAIL records the failure and returns; it does not
        // throw, so the catch below never sees it.
        FAIL() << "expected a mapping error";
    } catch (const MappingError& e) {
        EXPECT_NE(std::string(e.what()).find("R_openJumpGame.jumpInfo[1].index"), std::string::npos) << e.what();
    }
}

// "{broken" is not even JSON, yet it must surface as the same MappingError, so callers have one
// exception to handle. A null root is refused too, whereas {} gives a record of defaults.
TEST(SdkStructReader, RecordNeedsAnObject) {
    for (const char* text : {"[]", "null", "1", "\"x\"", "{broken"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseRecord<R_shareResult>(text), MappingError);
    }
}
