#pragma once

#include <functional>
#include <string>

namespace test {

// Runs `work` over and over in a child process and kills it with SIGKILL
// after a delay drawn from `seed` (0 to maxMicroseconds), so repeated runs
// with different seeds stop the work at different moments. Returns false
// when the child could not be started or ended in another way. With
// `wholeGroup` the child leads a process group of its own and the programs
// it starts die with it, as when a session is torn down.
bool killAtRandom(unsigned seed, unsigned maxMicroseconds,
                  const std::function<void(int round)>& work, bool wholeGroup = false);

// The names in a directory other than the ones given: what a killed save
// left behind.
std::string leftovers(const std::string& directory, const std::string& keep);

} // namespace test
