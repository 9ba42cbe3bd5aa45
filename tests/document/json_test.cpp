#include <gtest/gtest.h>

#include <string>

#include "document/json.h"

namespace {

std::string Array(std::size_t count, const std::string& item) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += i ? "," : "";
        text += item;
    }
    return text + "]";
}

// A tree is built only for what its text can afford: a megabyte of tiny values is refused
// before anything is built, while numbers of a real table in as many bytes are taken, and a
// syntax fault is named as before whatever the size.
TEST(Json, RefusesTreesLargerThanTheirTextAllows) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
        bool accepted;
        int line;
    };
    const std::size_t zeros = 1u << 19;  // "0," each: a megabyte
    const std::string kTooMany = " values, more than a file of this size may hold";
    const Case cases[] = {
        {"tiny values", Array(zeros, "0"), kTooMany, false, 1},
        {"table numbers", Array(zeros / 3, "1.25"), "", true, 0},
        {"nested arrays", Array(zeros / 2, "[]"), kTooMany, false, 1},
        {"syntax", "[1,\n2,\n]", "unexpected character in JSON", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::JsonNode root;
        int line = 0;
        std::string error;
        EXPECT_EQ(doc::ParseJson(c.text, &root, &line, &error), c.accepted);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (!c.accepted) {
            EXPECT_EQ(line, c.line);
        } else {
            EXPECT_EQ(root.items.size(), zeros / 3);
            EXPECT_EQ(root.items.back().text, "1.25");
        }
    }
}

// The tree keeps members in order with their lines, strings decoded, numbers as written, and
// writes them back in its layout.
TEST(Json, ReadsAndWritesATree) {
    const std::string text =
        "{\"a\": [1, 2.50, -3e2],\n \"b\": {\"c\": \"x\\u00e9\\n\", \"d\": null, \"e\": true}}";
    doc::JsonNode root;
    int line = 0;
    std::string error;
    ASSERT_TRUE(doc::ParseJson(text, &root, &line, &error)) << error;
    ASSERT_EQ(root.members.size(), 2u);
    EXPECT_EQ(root.members[1].value.line, 2);
    EXPECT_EQ(root.Find("b")->Find("c")->text, "x\xC3\xA9\n");
    std::string out;
    doc::WriteJson(root, 0, &out);
    EXPECT_EQ(out,
              "{\n  \"a\": [1, 2.50, -3e2],\n  \"b\": {\n    \"c\": \"x\xC3\xA9\\n\",\n"
              "    \"d\": null,\n    \"e\": true\n  }\n}");
}

}  // namespace
