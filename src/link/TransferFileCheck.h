#pragma once
// The check every road (the serial downloads of both generations and the Ethernet download)
// makes of a firmware or driver file before anything of it is sent.
#include <string>

namespace transfer {

// A firmware or driver file that is there but holds no byte: the sentence that names it
// ("The file ... is empty: it is not sent to the unit."), else empty.
std::string EmptyFileProblem(const std::string& path);

}  // namespace transfer
