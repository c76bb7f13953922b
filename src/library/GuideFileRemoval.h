#pragma once

class VKGuide;

// Takes a guide's files off the disk, as its deletion and its update do: the
// archive, the partial download with its resume record, the unpacked folder,
// the older edition's PDF, and the reader states of both PDFs. A path that is
// a link is removed itself and never followed, so nothing outside the guide's
// folders goes.
class GuideFileRemoval {
public:
    static void removeAll(const VKGuide &guide);
};
