// The help file reader: any image can be searched for any topic.
#include "shell/HelpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned topic = data[0] | data[1] << 8;
    HelpFile help;
    help.loadImage(std::vector<uint8_t>(data + 2, data + size));
    std::vector<Westring> lines;
    help.findTopic(topic, lines);
    help.findTopic(HelpFile::kLastTopic, lines);
    help.findTopic(1, lines);
    return 0;
}
