// The command line's own readings, which stand in for Qt's there: file:
// URLs, and the decimal separator the window writes.
#include "DecimalSeparator.h"
#include "FileUrl.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct UrlCase {
    const char* name;
    const char* url;
    // The path when the URL is taken, otherwise a part of the reason.
    bool taken;
    const char* expected;
};

void PrintTo(const UrlCase& c, std::ostream* os)
{
    *os << c.url;
}

class FileUrls : public testing::TestWithParam<UrlCase> {};

TEST_P(FileUrls, GiveTheirPathOrSayWhyNot)
{
    const UrlCase& c = GetParam();
    ASSERT_TRUE(IsFileUrl(c.url));
    std::string path = "unchanged";
    std::string reason;
    const bool taken = FileUrlPath(c.url, path, reason);
    if (c.taken) {
        EXPECT_TRUE(taken) << reason;
        EXPECT_EQ(path, c.expected);
    } else {
        EXPECT_FALSE(taken) << path;
        EXPECT_EQ(path, "unchanged");
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.url), std::string::npos) << reason;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rfc8089, FileUrls,
    testing::Values(
        UrlCase{"empty_host", "file:///tmp/puzzle.txt", true, "/tmp/puzzle.txt"},
        UrlCase{"localhost", "file://localhost/tmp/puzzle.txt", true, "/tmp/puzzle.txt"},
        UrlCase{"localhost_in_capitals", "FILE://LocalHost/tmp/puzzle.txt", true, "/tmp/puzzle.txt"},
        UrlCase{"no_authority", "file:/tmp/puzzle.txt", true, "/tmp/puzzle.txt"},
        UrlCase{"escapes", "file:///tmp/my%20puzzle%2etxt", true, "/tmp/my puzzle.txt"},
        UrlCase{"utf8_escapes", "file:///tmp/%C3%A9t%c3%a9.txt", true, "/tmp/\xc3\xa9t\xc3\xa9.txt"},
        UrlCase{"escaped_signs", "file:///tmp/100%25%3F%23.txt", true, "/tmp/100%?#.txt"},
        UrlCase{"space_unescaped", "file:///tmp/my puzzle.txt", true, "/tmp/my puzzle.txt"},
        UrlCase{"other_host", "file://example.org/tmp/puzzle.txt", false,
                "names a file on the host \"example.org\", not on this computer"},
        UrlCase{"other_host_alone", "file://server", false, "on the host \"server\""},
        UrlCase{"localhost_alone", "file://localhost", false, "names no absolute path"},
        UrlCase{"relative", "file:puzzle.txt", false, "names no absolute path"},
        UrlCase{"scheme_alone", "file:", false, "names no absolute path"},
        UrlCase{"query", "file:///tmp/puzzle.txt?x=1", false, "goes on after its path: \"?x=1\""},
        UrlCase{"fragment", "file:///tmp/puzzle.txt#top", false, "goes on after its path: \"#top\""},
        UrlCase{"escape_cut_short", "file:///tmp/puzzle%2", false, "without two hexadecimal digits"},
        UrlCase{"escape_not_hexadecimal", "file:///tmp/%zz.txt", false, "without two hexadecimal digits"},
        UrlCase{"nul", "file:///tmp/a%00b", false, "has %00, which no file name holds"},
        UrlCase{"slash", "file:///tmp/a%2Fb", false, "has %2F, which no file name holds"}),
    [](const testing::TestParamInfo<UrlCase>& i) { return i.param.name; });

TEST(FileUrl, IsTheSchemeInAnyCase)
{
    for (const char* url : {"file:", "file:///x", "FILE:///x", "File:x"})
        EXPECT_TRUE(IsFileUrl(url)) << url;
    for (const char* other : {"", "file", "files/x", "/tmp/file:x", "https://x/file:"})
        EXPECT_FALSE(IsFileUrl(other)) << other;
}

// Every name of every locale Qt knows, in the forms the environment gives
// them, has the separator Qt gives it: the one the window writes.
TEST(DecimalSeparator, IsQtsForEveryLocaleName)
{
    std::vector<QString> names = {"", "C", "POSIX", "C.UTF-8", "de_ZZ", "xx_DE", "und_DE", "de__DE", "d"};
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString name = locale.name();
        const QString language = QLocale::languageToCode(locale.language(), QLocale::ISO639Part3);
        const QString script = QLocale::scriptToCode(locale.script());
        const QString territory = QLocale::territoryToCode(locale.territory());
        names.insert(names.end(), {name, name + ".UTF-8", name + ".utf8@euro", locale.bcp47Name(),
                                   QString(name).replace(u'_', u'-'), name.toLower(),
                                   language + u'_' + script + u'_' + territory, language + u'_' + territory,
                                   name.section(u'_', 0, 0) + u'_' + script, name.section(u'_', 0, 0) + "_ZZ"});
    }
    int wrong = 0;
    for (const QString& name : names) {
        const std::string expected = QLocale(name).decimalPoint().toStdString();
        const std::string separator = DecimalSeparatorFor(name.toStdString());
        if (separator != expected && ++wrong <= 20)
            ADD_FAILURE() << qPrintable(name) << ": " << separator << ", Qt's " << expected;
    }
    EXPECT_EQ(wrong, 0) << "of " << names.size() << " names";
}

struct EnvironmentCase {
    const char* name;
    const char* all;
    const char* numeric;
    const char* lang;
    const char* separator;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os)
{
    *os << c.name;
}

class Environment : public testing::TestWithParam<EnvironmentCase> {};

void Set(const char* variable, const char* value)
{
    if (value)
        setenv(variable, value, 1);
    else
        unsetenv(variable);
}

// LC_ALL, then LC_NUMERIC, then LANG, the first that is set and not empty.
TEST_P(Environment, NamesTheLocale)
{
    const EnvironmentCase& c = GetParam();
    Set("LC_ALL", c.all);
    Set("LC_NUMERIC", c.numeric);
    Set("LANG", c.lang);
    EXPECT_EQ(UserDecimalSeparator(), c.separator);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, Environment,
    testing::Values(EnvironmentCase{"none", nullptr, nullptr, nullptr, "."},
                    EnvironmentCase{"LANG", nullptr, nullptr, "de_DE.UTF-8", ","},
                    EnvironmentCase{"LC_NUMERIC_over_LANG", nullptr, "en_US.UTF-8", "de_DE.UTF-8", "."},
                    EnvironmentCase{"LC_ALL_over_both", "fr_FR.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", ","},
                    EnvironmentCase{"empty_LC_ALL", "", "de_DE.UTF-8", "en_US.UTF-8", ","},
                    EnvironmentCase{"C", "C.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "."}),
    [](const testing::TestParamInfo<EnvironmentCase>& i) { return i.param.name; });

} // namespace
