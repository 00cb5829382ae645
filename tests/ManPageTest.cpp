// The man pages carry the version as text in .TH, so that man -l reads them
// before any build; it must be the one CMake's project() gives the tools'
// --version.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(D88EXTRACT_VERSION) || !defined(D88EXTRACT_MAN_DIR)
#error "D88EXTRACT_VERSION and D88EXTRACT_MAN_DIR must give the project's version and its man pages"
#endif

namespace fs = std::filesystem;

namespace {

// The arguments of a roff request line: words, or text in double quotes.
std::vector<std::string> requestArguments(const std::string& line)
{
    std::vector<std::string> arguments;
    size_t at = line.find(' ');
    while (at != std::string::npos && at < line.size()) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        const bool quoted = line[at] == '"';
        const size_t from = quoted ? at + 1 : at;
        const size_t end = line.find(quoted ? '"' : ' ', from);
        arguments.push_back(line.substr(from, end == std::string::npos ? std::string::npos : end - from));
        at = end == std::string::npos ? end : end + 1;
    }
    return arguments;
}

TEST(ManPageTest, TitleLineGivesTheProjectsVersion)
{
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(D88EXTRACT_MAN_DIR)) {
        if (entry.path().extension() != ".1")
            continue;
        ++pages;
        SCOPED_TRACE(entry.path().string());
        std::ifstream page(entry.path());
        std::string line;
        while (std::getline(page, line) && line.rfind(".TH ", 0) != 0) {
        }
        ASSERT_EQ(line.rfind(".TH ", 0), 0u) << "no .TH line";
        const std::vector<std::string> title = requestArguments(line);
        ASSERT_GE(title.size(), 4u) << line;
        std::string name = entry.path().stem().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(title[0], name);
        EXPECT_EQ(title[1], "1");
        EXPECT_EQ(title[3], "d88extract " D88EXTRACT_VERSION);
    }
    EXPECT_GT(pages, 0) << "no man pages in " << D88EXTRACT_MAN_DIR;
}

}  // namespace
