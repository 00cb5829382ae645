// Every text the extractor writes to the console. The Japanese texts are
// Shift-JIS (code page 932) byte strings, spelled out byte by byte with the
// readable text beside them.
#ifndef D88EXTRACT_EXTRACT_CONSOLETEXTS_H
#define D88EXTRACT_EXTRACT_CONSOLETEXTS_H

namespace texts {

// Standard error, no argument given; %s is the invocation name.
inline constexpr char usage[] = "Usage: %s [d88file] [-d]\n";

// "ファイルをオープンできません.\n" (the file cannot be opened)
inline constexpr char openFailed[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x83\x49\x81\x5b\x83\x76"
    "\x83\x93\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1.\n";

// Before the first image: the current disk name and the output folder, or
// with "-d" the disk name alone.
inline constexpr char headerFolder[] = "\n[%s] -> %s\n";
inline constexpr char headerHere[] = "\n[%s]\n";

// "ディレクトリの読み込みに失敗しました.\n" (reading the directory failed)
inline constexpr char directoryFailed[] =
    "\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a\x82\xcc\x93\xc7"
    "\x82\xdd\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc"
    "\x82\xb5\x82\xbd.\n";

// "ディスク%cを認識しました.\n" (disk %c recognised; %c is the digit 1..4)
inline constexpr char dataDiskRecognised[] =
    "\x83\x66\x83\x42\x83\x58\x83\x4e%c\x82\xf0\x94\x46\x8e\xaf\x82\xb5"
    "\x82\xdc\x82\xb5\x82\xbd.\n";

// "システムディスクを認識しました.\n" (system disk recognised)
inline constexpr char systemDiskRecognised[] =
    "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x66\x83\x42\x83\x58\x83\x4e"
    "\x82\xf0\x94\x46\x8e\xaf\x82\xb5\x82\xdc\x82\xb5\x82\xbd.\n";

// "サウンドドライバを切り出しました.\n" (the sound driver has been cut out)
inline constexpr char soundDriverWritten[] =
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x68\x83\x89\x83\x43\x83\x6f"
    "\x82\xf0\x90\xd8\x82\xe8\x8f\x6f\x82\xb5\x82\xdc\x82\xb5\x82\xbd.\n";

// "ファイル%sを書き込めませんでした.\n" (the file %s could not be written);
// standard error, when an output file cannot be created or written in full.
inline constexpr char fileNotWritten[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b%s\x82\xf0\x8f\x91\x82\xab\x8d\x9e\x82\xdf"
    "\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd.\n";

// "ファイル%sの一部を読み込めませんでした.\n" (part of the file %s could not be
// read); standard error, for a file written with zeros where the disk does
// not deliver its bytes.
inline constexpr char filePartNotRead[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b%s\x82\xcc\x88\xea\x95\x94\x82\xf0\x93\xc7\x82\xdd"
    "\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd.\n";

// "ファイル%sを読み込めませんでした.\n" (the file %s could not be read);
// standard error, for a file of which not even the first sector can be read,
// so that no file is written.
inline constexpr char fileNotRead[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b%s\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf"
    "\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd.\n";

// "%sにはこのタイトルのディスクがありません.\n" (%s holds no disk of this
// title); standard error, at the end of a run that read every image's file
// table and found no table that lists a file. %s is the D88 file's path.
inline constexpr char noTitleDisk[] =
    "%s\x82\xc9\x82\xcd\x82\xb1\x82\xcc\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xcc"
    "\x83\x66\x83\x42\x83\x58\x83\x4e\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1.\n";

// One line per file of the file table: name, track index, sector, byte
// offset in that sector, length.
inline constexpr char fileLine[] = "[ %-s ] trk: %02d  sec: %2d  ofs: %02X  size:%5d\n";

}  // namespace texts

#endif
