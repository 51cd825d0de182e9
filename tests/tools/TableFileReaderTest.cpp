// Table files: typed headers, literal cells, and precise complaints about broken lines.
#include "TableFileReader.h"

#include <gtest/gtest.h>

using namespace moravi::master;

TEST(TableFileReader, ReadsTypedColumnsAndLiteralCells) {
    ContentTable t;
    std::vector<Finding> findings;
    const std::string text = "\xEF\xBB\xBF# a comment\r\n"
                             "id:key\tword:text\trate:real\tcount:INTEGER NOT NULL\r\n"
                             "\n"
                             "1\tこんにちは\\nまたね\t0.5\t3\r\n"
                             "# another comment\n"
                             "2\t\t1\t-4\n";
    ASSERT_TRUE(TableFileReader::parse(text, "word/sample.tsv", t, findings));
    EXPECT_TRUE(findings.empty());
    // Name and kind both come from the path "word/sample.tsv", not from the text.
    EXPECT_EQ(t.name, "sample");
    EXPECT_EQ(t.kind, "word");
    ASSERT_EQ(t.columns.size(), 4u);
    EXPECT_EQ(t.columns[0].type, ContentTable::kKeyType);
    EXPECT_EQ(t.columns[1].type, ContentTable::kTextType);
    EXPECT_EQ(t.columns[2].type, ContentTable::kRealType);
    // The longer spelling "INTEGER NOT NULL" must end up as the plain integer type.
    EXPECT_EQ(t.columns[3].type, ContentTable::kIntegerType);
    ASSERT_EQ(t.rows.size(), 2u);
    // The two characters backslash and n stay as they are: the game turns them into a break.
    EXPECT_EQ(t.cell(0, "word"), "こんにちは\\nまたね");
    EXPECT_EQ(t.cell(1, "word"), "");
    EXPECT_EQ(t.line(1), 6);
}

TEST(TableFileReader, NamesTheBrokenLines) {
    struct Case {
        const char* text;
        int line;
        const char* messagePart;
    };
    const Case cases[] = {
        {"id:key\tname:string\n1\ta\n", 1, "needs a type"},
        {"id:int\tname:text\n1\ta\n", 1, "must be of type key"},
        {"id:key\tname:text\n1\ta\tb\n", 2, "3 cells"},
        {"id:key\tname:text\n1\n", 2, "1 cells"},
        {"id:key\tid:text\n", 1, "declared twice"},
        {"# only a comment\n", 0, "no header"},
        {"id:key\tname:text\n1\t\xC3\x28\n", 0, "UTF-8"},
    };
    for (const auto& c : cases) {
        ContentTable t;
        std::vector<Finding> findings;
        EXPECT_FALSE(TableFileReader::parse(c.text, "base/t.tsv", t, findings)) << c.text;
        ASSERT_FALSE(findings.empty()) << c.text;
        // The first finding is the one compared, so the reader must report the listed fault before
        // any other.
        EXPECT_EQ(findings[0].line, c.line) << c.text;
        EXPECT_NE(findings[0].message.find(c.messagePart), std::string::npos) << findings[0].text();
        EXPECT_EQ(findings[0].file, "base/t.tsv");
    }
}
