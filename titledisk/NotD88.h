// Whether a file is no D88 file at all, as every tool that reads one tells
// it: a text or any other file longer than an image header reads as an
// image whose header is made of its first bytes.
#ifndef D88EXTRACT_TITLEDISK_NOTD88_H
#define D88EXTRACT_TITLEDISK_NOTD88_H

class D88File;

namespace titledisk {

// True when the first image's header cannot be a D88 header: its disk size
// runs past the end of the file by more than a whole disk, and no entry of
// its track table points inside the file. A damaged dump, cut short or with
// a wrong size field, keeps tracks inside the file; names are never looked
// at (real dumps carry Shift-JIS and binary names). Selects image 0; false
// for a file without images.
bool notAD88File(D88File& disk);

}  // namespace titledisk

#endif
