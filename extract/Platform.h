// The few calls into the operating system beyond the standard library:
// making a folder and making it the working directory.
#ifndef D88EXTRACT_EXTRACT_PLATFORM_H
#define D88EXTRACT_EXTRACT_PLATFORM_H

namespace platform {

bool makeFolder(const char* path);
bool enterFolder(const char* path);

}  // namespace platform

#endif
