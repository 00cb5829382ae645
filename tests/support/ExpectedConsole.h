// The extractor's console texts as the tests expect them, written out
// independently of the program: UTF-8 here, converted to Shift-JIS.
#ifndef D88EXTRACT_TESTS_EXPECTEDCONSOLE_H
#define D88EXTRACT_TESTS_EXPECTEDCONSOLE_H

#include "TestSupport.h"

#include <cstdio>
#include <string>

namespace expected {

// As inline constants these are one object across all test sources. They hold Shift-JIS bytes,
// each ending in a line feed.
inline const std::string systemDisk = testing_support::sjis("システムディスクを認識しました.\n");
inline const std::string soundDriver = testing_support::sjis("サウンドドライバを切り出しました.\n");
inline const std::string directoryFailed = testing_support::sjis("ディレクトリの読み込みに失敗しました.\n");
inline const std::string openFailed = testing_support::sjis("ファイルをオープンできません.\n");

inline std::string dataDisk(int number)
{
    return testing_support::sjis("ディスク" + std::to_string(number) + "を認識しました.\n");
}

// The name is converted with the text, so pass it as UTF-8.
inline std::string fileNotWritten(const std::string& name)
{
    return testing_support::sjis("ファイル" + name + "を書き込めませんでした.\n");
}

// For a file read in part; fileNotRead is for one not read at all.
inline std::string filePartNotRead(const std::string& name)
{
    return testing_support::sjis("ファイル" + name + "の一部を読み込めませんでした.\n");
}

inline std::string fileNotRead(const std::string& name)
{
    return testing_support::sjis("ファイル" + name + "を読み込めませんでした.\n");
}

// Not converted: the name goes in as given. For example, ("B02", 3, 5, 16, 1234) gives "[ B02 ]
// trk: 03  sec:  5  ofs: 10  size: 1234".
inline std::string fileLine(const std::string& name, int track, int sector, int offset, int size)
{
    // snprintf cuts a longer line to 79 characters.
    char text[80];
    std::snprintf(text, sizeof text, "[ %s ] trk: %02d  sec: %2d  ofs: %02X  size:%5d\n", name.c_str(), track,
                  sector, offset, size);
    return text;
}

}  // namespace expected

#endif
