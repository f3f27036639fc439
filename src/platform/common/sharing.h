// A class's shared game folder: a folder that its group may write (usually
// with the set-group-ID bit, so everything made in it keeps the group). What
// the programs make there must be the group's too, whatever the umask of the
// account that makes it, or the next pupil of the class cannot write it.
#pragma once

#include <sys/types.h>

#include <string>

namespace mq {

// The folder that holds `path` ("." for a bare name).
std::string parentFolder(const std::string& path);

// Gives the file or folder just made at `fd` the sharing of `folder`: when
// the folder's group may write it, the group may read and write the new
// entry (and enter a new folder); in a drop folder (sticky) and in a
// set-group-ID folder the group may not write, it may only read it, and in
// a drop folder other accounts may not even read it. The
// entry takes the folder's group where this account may give it, and a new
// folder inside a set-group-ID folder is set-group-ID too. Nothing changes
// in another folder.
void shareLikeFolder(int fd, const std::string& folder);

// mkdir with the same sharing. 0, or the system's error number.
int makeSharedFolder(const std::string& path);

}  // namespace mq
